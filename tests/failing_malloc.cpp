// Linked with the unchanged program, this makes memory run out once main has
// made as many allocations as the first argument allows.

#include <cstdlib>

namespace {

int allocationsLeft = -1;  // No limit before main.

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming)
// The linker's --wrap option dictates these names.
extern "C" {

int __real_main();
void* __real_malloc(std::size_t size);

int __wrap_main(int /*argc*/, char** argv) {
  allocationsLeft = std::atoi(argv[1]);
  return __real_main();
}

void* __wrap_malloc(std::size_t size) {
  if (allocationsLeft == 0) {
    return nullptr;
  }
  --allocationsLeft;
  return __real_malloc(size);
}
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)
