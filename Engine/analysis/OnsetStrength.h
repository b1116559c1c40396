#pragma once
// Turns the raw flux of OnsetEnvelope into the onset strength that tempo and beat tracking read.
#include <vector>

namespace engine::analysis {

// Adds the whole-spectrum flux and the high-band flux with equal weight (each over its own spread),
// then takes out the local mean and spread so that quiet and loud passages count alike.
std::vector<float> OnsetStrength(const std::vector<float>& flux, const std::vector<float>& highFlux);

}  // namespace engine::analysis
