// The one place that compiles stb_truetype's implementation.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
