// A text agreeing with a count: the singular for 0 and 1 in French, for 1
// alone in English; each language may follow its own count.
#include <gtest/gtest.h>

#include "shared/lang.h"

using namespace zel;

TEST(Lang, ATextAgreesWithItsCountInEachLanguage) {
  const struct {
    long long n;
    bool anglais;
    const char* attendu;
  } cas[] = {
      {0, false, "0 octet"},  {1, false, "1 octet"}, {2, false, "2 octets"}, {-1, false, "-1 octet"},
      {-2, false, "-2 octets"}, {1654, false, "1654 octets"},
      {0, true, "0 bytes"},   {1, true, "1 byte"},   {2, true, "2 bytes"},   {-1, true, "-1 byte"},
      {1654, true, "1654 bytes"},
  };
  for (const auto& c : cas) {
    SetAnglais(c.anglais);
    EXPECT_EQ(Accord(c.n, "%1 octet", "%1 octets", "%1 byte", "%1 bytes").arg(c.n), QString::fromUtf8(c.attendu))
        << c.n << (c.anglais ? " English" : " French");
  }

  // The French noun follows the pixels missing, the English one the pixels
  // in all.
  const struct {
    long long manque, total;
    bool anglais;
    const char* attendu;
  } paire[] = {
      {1, 2400, false, "il manque 1 pixel sur 2400"}, {1, 2400, true, "1 of 2400 pixels missing"},
      {2, 2400, false, "il manque 2 pixels sur 2400"}, {1, 1, true, "1 of 1 pixel missing"},
  };
  for (const auto& c : paire) {
    SetAnglais(c.anglais);
    EXPECT_EQ(Accord(c.manque, c.total, "il manque %1 pixel sur %2", "il manque %1 pixels sur %2", "%1 of %2 pixel missing",
                     "%1 of %2 pixels missing")
                  .arg(c.manque)
                  .arg(c.total),
              QString::fromUtf8(c.attendu));
  }
  SetAnglais(false);
}
