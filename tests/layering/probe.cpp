// Compiled with one library's include path; it includes a header of another folder, named by
// QUELBEX_PROBE_HEADER, to show whether that library can see the folder.
#include QUELBEX_PROBE_HEADER
