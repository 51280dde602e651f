// Keeps a process-wide user defaults object behind an accessor of its own: the check must name this file.
UserDefaults &probeDefaults()
{
    static UserDefaults defaults;
    return defaults;
}
