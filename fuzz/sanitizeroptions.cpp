// Defaults of AddressSanitizer for every fuzz target, however it is started; ASAN_OPTIONS can still
// override them.
//
// Qt is built without frame pointers, so the fast unwinder that records where each block was
// allocated and freed walks into whatever Qt left in its frame register beyond the first frame. Nearly
// every recorded stack is then new, and the sanitizer's stack store, which never shrinks, grew by about
// a kilobyte per input until a long run was stopped as out of memory. Two frames (the allocator and
// its caller) are always right and few enough to repeat. A finding keeps its full stack; the stacks
// of where a block came from are read in full by running the input again with
// ASAN_OPTIONS=fast_unwind_on_malloc=0.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=2";
}
