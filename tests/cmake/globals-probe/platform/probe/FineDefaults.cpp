// The class's own definitions, and an object handed in, are not accessors: the check leaves this file alone.
QString UserDefaults::string(const QString &key) const
{
    return value(key).toString();
}

void keep(UserDefaults &defaults)
{
    defaults.setValue(QStringLiteral("version"), 3);
    defaults.sync();
}
