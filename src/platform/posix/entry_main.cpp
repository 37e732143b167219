#include "platform/win_app.h"

// The command line is ignored.
int main() { return AfxRunApplication(); }
