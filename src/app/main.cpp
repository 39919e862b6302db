// The qmx program entry.
#include "app/qmx.h"

int main() {
    RunQmx();
}
