#include "app/oauth/view/Protocol.h"

int main()
{
    return ProbeProtocolName[0] == 'p' ? 0 : 1;
}
