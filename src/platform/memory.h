#pragma once

// Hands the free memory of the heap back to the system. The allocator keeps what a large list
// released (100,000 combinations are some 10 MB) for later use, and the free blocks left between
// live ones are never returned on their own, so without this the program grows with every cycle of
// filling and clearing the list.
void ReturnFreeMemory();
