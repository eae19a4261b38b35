// What this processor offers beyond its architecture's baseline, for the
// choice among implementations.
#pragma once

namespace digest {

struct CpuFeatures {
  bool bmi1_and_bmi2 = false;  // x86-64's andn, rorx and their kin
};

// Asked of the processor at the first call, and only then: a run that never
// needs the answer never asks.
const CpuFeatures& ThisCpu();

}  // namespace digest
