#include "app/oauth/view/Protocol.h"

const char *probe_oauthview()
{
    return ProbeProtocolName;
}
