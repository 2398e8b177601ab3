// The probe module's one visible symbol: its name, its exports (the probe
// tables of each test area) and the driver's string table.
#include <vector>

#include "common/dll.h"
#include "probe.h"

namespace {

std::vector<PixExport> all_exports() {
    std::vector<PixExport> all;
    for (ProbeExports part : {probe_resman_exports(), probe_pxf_exports(), probe_dialog_exports()})
        all.insert(all.end(), part.exports, part.exports + part.count);
    return all;
}

} // namespace

PIX_MODULE_EXPORT const PixModuleInfo* pix_module_info(void) {
    static const std::vector<PixExport> exports = all_exports();
    static PixModuleInfo info = [] {
        PixModuleInfo i = *scanr_module_info();
        i.module_name = "DRVPROBE";
        i.exports = exports.data();
        i.export_count = static_cast<UINT>(exports.size());
        return i;
    }();
    return &info;
}
