int probe_loginpresenter()
{
    return 1;
}
