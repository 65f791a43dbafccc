#include "adapter_service/FreedMemory.h"

#include <malloc.h>

namespace vqz::adapter {

void ReturnFreedMemory() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ::malloc_trim(0);
#endif
}

}  // namespace vqz::adapter
