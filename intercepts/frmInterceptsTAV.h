#pragma once
// The result window of the roses of intercepts: a result window whose
// caption the roses set and whose "Métafichier" button writes their list.
#include "fabric/result_windows.h"

namespace zel {

class frmInterceptsTAV : public FenetreResultat {
 public:
  frmInterceptsTAV();
};

}  // namespace zel
