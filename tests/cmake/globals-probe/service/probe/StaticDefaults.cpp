// Reaches the user defaults through the class instead of the object handed in: the check must name this file.
void probe()
{
    UserDefaults::setValue(QStringLiteral("version"), 3);
}
