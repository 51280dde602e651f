int probe_loginview()
{
    return 1;
}
