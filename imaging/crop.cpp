/*
 * Crops the loaded image to the rectangle left inside four margins typed in the main window.
 * RecadrageImage validates the boxes and clamps the margins. It then calls RecadreTableaux under a
 * progress window to cut Image, Carte and Bitmap_image. After that it rescales the width text so
 * the pixel size holds, resets the margin boxes and redraws the image view.
 */
#include "imaging/crop.h"

#include "imaging/frmZEL.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "imaging/image_view.h"
#include "platform/dialogs.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

namespace {

// The box's text with the foreign separator replaced, then asked for until
// it is a number (above 0 when `positif`).
void rendNumerique(TextBox& boite, const std::function<QString()>& question, const QString& titre, bool positif) {
  QString t = ConvertitDecimale(boite.Text());
  // Repainted at once so the converted text shows before any prompt appears.
  boite.setText(t);
  boite.repaint();
  // Only the scale must be above 0; the margins accept 0 and negatives, which are clamped later.
  while (!IsNumeric(t) || (positif && !(Val(t) > 0))) {
    t = InputBox(question(), titre);
    boite.setText(t);
  }
}

}  // namespace

void RecadreTableaux(int32_t left, int32_t top, int32_t right, int32_t bottom, const std::function<void(int)>& ligne) {
  // Rows are padded to PaddedWidth(W); the padding columns keep black pixels and code 0.
  const int32_t W = Xmax - left - right, H = Ymax - top - bottom, P = PaddedWidth(W);
  Arr2<Pixel24> image(0, P - 1, 0, H - 1, kBlack);
  Arr2<int32_t> carte(0, P - 1, 0, H - 1, 0);
  for (int32_t i = 0; i < H; ++i) {
    if (ligne) ligne(i);
    const Pixel24* src = Image.row(i + top) + left;
    const int32_t* code = Carte.row(i + top) + left;
    std::copy(src, src + W, image.row(i));
    std::copy(code, code + W, carte.row(i));
  }
  Image = std::move(image);
  Carte = std::move(carte);
  Bitmap_image = Image;
  Xmax = W;
  Ymax = H;
  Xpad = P;
}

void RecadrageImage() {
  frmZEL* f = principale();
  if (!f) return;
  if (!ImageEnMemoire()) return;
  // The width in user units must stay a scale above 0.
  rendNumerique(f->TextColonnes, [] { return Lang("Echelle :", "Scale :"); }, QStringLiteral("Image"), true);
  TextBox* boites[4] = {&f->txtLeftImg, &f->txtTopImg, &f->txtRightImg, &f->txtBottomImg};
  for (int m = MargeGauche; m <= MargeBas; ++m)
    rendNumerique(*boites[m], [m] { return QuestionMarge(m); }, QStringLiteral("Cadre"), false);

  // Margins rounded halves to even; the corrections are shown only when the
  // crop goes on.
  double marge[4];
  bool zero[4] = {};
  for (int m : {MargeHaut, MargeGauche, MargeBas, MargeDroite}) {
    marge[m] = CRound(Val(boites[m]->Text()));
    if (marge[m] < 0) {
      marge[m] = 0;
      zero[m] = true;
    }
  }
  // When top and bottom together pass the height, only the bottom is dropped: Ymax 100, top 60 and
  // bottom 50 keep 40 rows.
  if (marge[MargeHaut] + marge[MargeBas] > Ymax) {
    marge[MargeBas] = 0;
    zero[MargeBas] = true;
  }
  if (marge[MargeGauche] + marge[MargeDroite] > Xmax) {
    marge[MargeDroite] = 0;
    zero[MargeDroite] = true;
  }
  // Reached, for example, when the top margin alone equals Ymax. In that case the clamped margins
  // are not written back to the boxes.
  if (Xmax - marge[MargeGauche] - marge[MargeDroite] < 1 || Ymax - marge[MargeHaut] - marge[MargeBas] < 1) {
    MsgBox(Lang("Les marges ne laissent aucun pixel de l'image", "The margins leave no pixel of the image"), vbExclamation);
    return;
  }
  for (int m = MargeGauche; m <= MargeBas; ++m)
    if (zero[m]) boites[m]->setText(QStringLiteral("0"));

  const BusyCommand occupe;
  // Kept before the crop changes Xmax; the ratio of new to old width rescales the width text.
  const int32_t ancienneLargeur = Xmax;
  {
    Progress p(ProgressPlace::UnderMain, true);
    p.setMax(Ymax);
    p.caption("Recadre l'image", "Resize image");
    RecadreTableaux(int32_t(marge[MargeGauche]), int32_t(marge[MargeHaut]), int32_t(marge[MargeDroite]),
                    int32_t(marge[MargeBas]), [&p](int i) { p.setValue(i); });

    // A scale of 10 over 200 columns cropped to 150 becomes 7.5, kept to five decimals.
    const QString largeur = Format(Val(f->TextColonnes.Text()) * Xmax / ancienneLargeur, QStringLiteral("0.00000"));
    f->TextColonnes.setText(FormatGeneral(Val(largeur)));
    unloadForm<frmImage>();
    // The margins are now part of the image, so the boxes go back to 0.
    for (TextBox* b : boites) b->setText(QStringLiteral("0"));
    // The size shown is the picture's, as an open writes it.
    f->LabelColonnes.setCaption(QString::number(Xmax));
    f->LabelLignes.setCaption(QString::number(Ymax));
    f->Refresh();
    p.caption("Affiche image", "Display image");
    p.setMax(Ymax);

    frmVImage& v = form<frmVImage>();
    v.CadreObjet.hide();
    v.CadreObjetW.hide();
    AjusteFenetreVImage();
    RecadrageVImage();
  }
  // The object count and CSDLmax describe the uncropped image, so they are reset.
  niobj = 0;
  CSDLmax = 0;
  FeuxImageEditee();
}

}  // namespace zel
