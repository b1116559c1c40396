#pragma once
// Keeps the display driver libraries that SDL has loaded in memory until the process ends.
namespace engine::test {

void PinDisplayDriverLibraries();

}  // namespace engine::test
