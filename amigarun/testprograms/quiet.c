/* Opens no window and returns 0 at once. */
#include <exec/types.h>
__attribute__((section(".text.entry"))) LONG entry(void) { return 0; }
