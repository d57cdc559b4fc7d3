// The libFuzzer entry of one target, chosen by ROCKMAG_FUZZ_TARGET when it is built.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries/targets.h"

namespace {

fuzz::Entry EntryOfThisTarget() {
  const fuzz::Target* target = fuzz::FindTarget(ROCKMAG_FUZZ_TARGET);
  if (!target) {
    std::fprintf(stderr, "no fuzz target named %s\n", ROCKMAG_FUZZ_TARGET);
    std::abort();
  }
  return target->entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzz::Entry entry = EntryOfThisTarget();
  return entry(data, size);
}
