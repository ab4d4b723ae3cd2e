#pragma once
// Starts the application's main window with a chosen language identifier,
// locale and command line, recording how the program ends.
#include <QLocale>
#include <optional>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "common/test_env.h"
#include "imaging/images_fixtures.h"
#include "shared/state.h"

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

  // A BMP picture of two black discs of radius 6 on white, 48 x 24 pixels,
  // centred on (12, 12) and (36, 12); without the discs, all white.
  static QByteArray DeuxDisques(bool disques = true) {
    return Bmp24(48, 24, [disques](int x, int y) {
      for (int cx : {12, 36})
        if (disques && (x - cx) * (x - cx) + (y - 12) * (y - 12) <= 36) return kBlack;
      return kWhite;
    });
  }
  // Opens the picture from the File menu, defines phase A (black) as the
  // phase buttons do and types the image width: ready for "Calcul" and
  // "Comptage".
  void ouvreSeuillee(frmZEL& f, const QString& chemin) {
    dialogs.answerFile(chemin);
    f.mnuOuvrir.Press();
    PalettePhases(0) = kBlack;
    f.chkPhase(0).setEnabled(true);
    f.TextColonnes.setText("4.8");
  }
  // The two discs written at `chemin`, opened that way and counted: the
  // number of objects found (-1 when the file could not be written).
  int compteDeuxDisques(frmZEL& f, const QString& chemin) {
    if (!EcritFichier(chemin, DeuxDisques())) return -1;
    ouvreSeuillee(f, chemin);
    f.CmdB16.Press();
    return niobj;
  }

  // Settings key as the store records it.
  static QString cle(const QString& section, const QString& key) { return NomApplication() + '/' + section + '/' + key; }

  std::vector<int> sorties;  // exit codes, in order
};

}  // namespace zel::test
