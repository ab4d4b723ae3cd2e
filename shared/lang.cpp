#include "shared/lang.h"

namespace zel {

namespace {
bool english = false;
}

bool Anglais() { return english; }
void SetAnglais(bool e) { english = e; }

}  // namespace zel
