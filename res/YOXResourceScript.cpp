// The resource script generator for this program's resources (tools/rcgen/).
#include "ResourceScript.h"
#include "YOXResources.h"

int main(int argc, char** argv) {
    return ResourceScriptMain(YOXResources(), argc, argv);
}
