#pragma once
// Starts the application's main window with a chosen language identifier,
// locale and command line, recording how the program ends.
#include <QLocale>
#include <optional>

#include "app/demarrage.h"
#include "app/frmZEL.h"
#include "common/test_env.h"

namespace zel::test {

// Loads the main window (the start-up) with this language, locale and
// command line.
inline frmZEL& DemarrePrincipale(int langueId = 1036, const QLocale& locale = QLocale::c(),
                                 const QString& ligne = QString()) {
  EnvironnementDemarrage e;
  e.langueId = langueId;
  e.locale = locale;
  e.ligneCommande = ligne;
  SetEnvironnementDemarrage(e);
  return form<frmZEL>();
}

class MainWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetSortieProgramme([this](int code) { sorties.push_back(code); });
  }

  frmZEL& demarre(int langueId = 1036, const QLocale& locale = QLocale::c(), const QString& ligne = QString()) {
    return DemarrePrincipale(langueId, locale, ligne);
  }

  // Settings key as the store records it.
  static QString cle(const QString& section, const QString& key) { return NomApplication() + '/' + section + '/' + key; }

  std::vector<int> sorties;  // exit codes, in order
};

}  // namespace zel::test
