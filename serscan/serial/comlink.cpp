/*
 * SERSCAN's serial layer: COM1 and COM2 by the host devices the platform
 * maps them to.
 */
#include "pixplat/comm.h"
#include "serial/comport.h"

int SerLinkPort(int port, int flags) {
    (void)flags;
    if (port != 0 && port != 1)
        return -1;
    char device[PIX_PATH_MAX];
    if (PixCommDevice(port, device, sizeof device) < 0)
        return -1;
    return SerLinkDevice(port, device);
}
