#include "preprocessing/redisplay.h"

#include <algorithm>

#include "shared/state.h"

namespace zel {

namespace {
std::function<void()>& vue() {
  static std::function<void()> f;
  return f;
}
}  // namespace

void CopieImageAffichee() {
  if (Bitmap_image.size() == Image.size() && Bitmap_image.lo1() == Image.lo1() && Bitmap_image.hi1() == Image.hi1())
    std::copy(Image.data(), Image.data() + Image.size(), Bitmap_image.data());
  else
    Bitmap_image = Image;
}

void RedessineVue() {
  if (vue()) vue()();
}

void SetRedessineVue(std::function<void()> fn) { vue() = std::move(fn); }

}  // namespace zel
