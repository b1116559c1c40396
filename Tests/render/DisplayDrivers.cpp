// The display drivers under SDL (Mesa with its LLVM, EGL and GLX, D-Bus) keep some allocations
// for the life of the process. The leak checker can only name a library that is still loaded,
// and SDL unloads the GL driver with its last window; so the display tests pin the driver
// libraries, and leak reports are suppressed for those libraries only, never for our code.
#include "DisplayDrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace engine::test {

void PinDisplayDriverLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part : {"/dri/", "libEGL", "libGL", "libgallium", "libLLVM"})
                if (name.find(part) != std::string_view::npos) {
                    // A second reference that is never dropped: the library stays mapped.
                    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}

}  // namespace engine::test

extern "C" const char* __lsan_default_suppressions() {
    return "leak:/dri/\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libdbus-1.so\n";
}
