#include "hash/cpu_features.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace digest {
namespace {

CpuFeatures Ask() {
  CpuFeatures features;
#if defined(__x86_64__)
  // Structured extended features (leaf 7, subleaf 0): EBX bit 3 is BMI1,
  // bit 8 BMI2. Neither needs the operating system's consent.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0) {
    features.bmi1_and_bmi2 = (ebx & (1u << 3)) != 0 && (ebx & (1u << 8)) != 0;
  }
#endif
  return features;
}

}  // namespace

const CpuFeatures& ThisCpu() {
  static const CpuFeatures features = Ask();
  return features;
}

}  // namespace digest
