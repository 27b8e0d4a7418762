// Our Linux formatter, built for Windows under its own name so the Wine test can
// set it beside user32's wsprintfA. The module itself never links this.
#define WEX_WSPRINTF_NAME wex_wsprintfA
#include "sim/wsprintf.cpp"
