// Type codes and the integer work vector.
#pragma once

namespace orrery {

// Element size of an element type code (QVDT_), 0 for a code outside 1..10.
int ElementSize(int dataType);

// Integer vector addressed from lower to upper, both inclusive, with one spare
// element below lower. Not zero-filled. A failed allocation ends the process
// with exit code 1.
int *ivector(int lower, int upper);
void free_ivector(int *v, int lower, int upper);

} // namespace orrery
