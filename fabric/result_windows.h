#pragma once
// Result windows of the population figures: square windows at one third of
// the free screen space, sized by the Options menu, with a hidden text box
// holding the figure's table row and two or three buttons, shown and hidden
// by a right click, that copy the row, copy the picture or save a metafile.
// Also the page window on which the printed page is composed.
#include <cstdint>
#include <functional>
#include <typeindex>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

// Buttons as bits: 1 Command1, 2 Command2, 4 Command3.
enum : int { kBouton1 = 1, kBouton2 = 2, kBouton3 = 4 };

struct ModeleFenetreResultat {
  const char* caption;   // caption of the design
  bool metafichier;      // has the "Métafichier" button
  int16_t modeMeta;      // saved list written by it
  double gaucheBoutons;  // left of the buttons (twips)
  double largeurBoutons;
  double gaucheBouton3, largeurBouton3;
  // Buttons hidden at load and after each button.
  int cachesChargement, cachesTexte, cachesImage, cachesMeta;
};

class FenetreResultat : public Form {
 public:
  explicit FenetreResultat(const ModeleFenetreResultat& m);
  ~FenetreResultat() override;

  void Form_Load() override;
  void Form_MouseDown(int button, int shift, double x, double y) override;

  CommandButton Command1, Command2, Command3;
  TextBox Text1;  // invisible: holds the table row of the figure

  // The window's caption routine (none by default).
  virtual void Langue() {}

 protected:
  const ModeleFenetreResultat& modele() const { return m_; }

 private:
  void cache(int boutons);
  ModeleFenetreResultat m_;
};

class frmInertiaTAV : public FenetreResultat {
 public:
  frmInertiaTAV();
  void Langue() override;
};

class frmInertiaTAVa : public FenetreResultat {
 public:
  frmInertiaTAVa();
  void Langue() override;
  void Form_Resize() override;
  CheckBox chkMeta;  // "pixels to wmf", kept at the top right
};

class frmDirectionTAV : public FenetreResultat {
 public:
  frmDirectionTAV();
  void Langue() override;
};

class frmDirectionRfPhi : public FenetreResultat {
 public:
  frmDirectionRfPhi();
};

// The page on which the print command composes six figures: white, black
// pen, persistent drawing, solid fill, "Times New Roman" 9; no controls.
class frmPage : public Form {
 public:
  frmPage();
  void Form_Load() override;
};

// Caption routines.
void LangueInertiaTAV();
void LangueInertiaTAVa();
void LangueDirectionTAV();

// Size of the result windows in twips as the Options menu chooses it
// (5600, 8000 or 12000); the main window installs the reader of its menu.
void SetLecteurTailleResultats(std::function<double()> lecteur);
double TailleResultats();
// Window-size rule at load: square of that size at one third of the free
// screen space.
void PlaceFenetreResultat(Form& f);
// The size menu: every result window of this module takes the size at once,
// loaded hidden when it is not loaded, its corner staying where it is.
void AppliqueTailleResultats(double twips);
// A result window of another subsystem that the size menu sizes as well
// (registering the same window twice changes nothing).
void InscritFenetreTaille(std::type_index type, std::function<Form&()> fenetre);
template <class T>
void InscritFenetreTaille() {
  InscritFenetreTaille(typeid(T), []() -> Form& { return form<T>(); });
}

// A figure drawn in cell 0 goes to its own window, cleared and shown; on a
// page cell there is no window.
template <class T>
T* FenetreFigure(int16_t cellule, Surface& cible) {
  if (cellule != 0) return nullptr;
  T& fen = form<T>();
  cible.Cls();
  fen.Show();
  return &fen;
}

}  // namespace zel
