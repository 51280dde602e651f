// Added only by the probes that expect the compile to stop at a widget header.
#include <QtWidgets/QPushButton>

int probeButtonWidth()
{
    return QPushButton().width();
}
