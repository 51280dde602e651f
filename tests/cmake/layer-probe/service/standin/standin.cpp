int probe_standin()
{
    return 1;
}
