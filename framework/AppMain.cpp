#include "App.h"

// The command line is not examined.
int main() {
    return AfxWinMain();
}
