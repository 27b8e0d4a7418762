// sim/wsprintf.h — the text formatter every string callback writes with.
//
// On Windows this is user32's wsprintfA. Elsewhere it is our own implementation
// of the subset the gauges use, returning what the Windows function returns:
// the number of characters written, not counting the terminating zero. Like the
// Windows function it never writes more than 1024 bytes including the zero.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
// Supported: literal characters, "%%", and "%d"/"%i"/"%u"/"%x"/"%X"/"%c"/"%s" with
// the flags '-', '#' (hex prefix) and '0', a field width and a precision. The
// "l"/"h" size prefixes are accepted. Like Windows, it knows no '+' or ' ' flag:
// anything else after a '%' is copied as it stands.
extern "C" int wsprintfA(char* out, const char* format, ...);
#endif

// Windows' limit on what wsprintfA writes, terminating zero included.
constexpr int kWsprintfMax = 1024;
