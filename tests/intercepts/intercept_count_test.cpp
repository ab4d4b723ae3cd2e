#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "intercepts/counting_frame.h"
#include "intercepts/crossings.h"
#include "intercepts/intercept_count.h"
#include "intercepts/count_state.h"
#include "shared/numbers.h"
#include "tests/intercepts/fixture.h"
#include "tests/intercepts/reference.h"

using namespace zel;
using namespace zel::test;

namespace {

using ComptageTest = InterceptTest;

TEST(Intercepts, RoundingHelperHalvesToEven) {
  const double cas[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {3.4999, 3}, {1e6 + 0.5, 1e6}};
  for (auto c : cas) EXPECT_EQ(ArrondiPair(c[0]), c[1]) << c[0];
}

// The line directions round 1000·cos and 1000·sin plus one half to the
// nearest integer, halves to even.
TEST(Intercepts, DirectionCosines) {
  const struct {
    int angle;
    double c, s;
  } cas[] = {{0, 1, 0}, {30, 0.867, 0.5}, {60, 0.501, 0.867}, {90, 0.001, 1}, {120, -0.499, 0.867}, {150, -0.866, 0.5}};
  for (auto k : cas) {
    const CosinusDirecteurs d = Directions(k.angle);
    EXPECT_EQ(d.c, k.c) << k.angle;
    EXPECT_EQ(d.s, k.s) << k.angle;
  }
}

FiltreComptage Filtre(const char* texte) {
  InitialiseFiltre(texte, "4");
  return FiltreCourant();
}

// A run of L phase pixels well inside the counted positions: the filters
// ignore short runs and give a chord of L + 1 for the others.
TEST(Intercepts, ChordOfARunByFilter) {
  const struct {
    const char* filtre;
    int corde[7];  // by run length 1..6, then 10; 0 = ignored
  } cas[] = {
      {"6", {0, 1, 4, 5, 6, 7, 11}},
      {"8", {0, 0, 2, 5, 6, 7, 11}},
      {"10", {0, 0, 0, 3, 6, 7, 11}},
  };
  const int longueurs[7] = {1, 2, 3, 4, 5, 6, 10};
  for (const auto& c : cas) {
    const FiltreComptage f = Filtre(c.filtre);
    for (int li = 0; li < 7; ++li)
      for (int debut : {40, 41}) {
        std::vector<int32_t> v(100, 0);
        for (int t = debut; t < debut + longueurs[li]; ++t) v[size_t(t)] = 1;
        std::vector<int> cordes;
        const int croisements = CroisementsLigne(v, 10, 90, f, cordes);
        SCOPED_TRACE(testing::Message() << "filter " << c.filtre << " run " << longueurs[li] << " at " << debut);
        if (c.corde[li] == 0) {
          EXPECT_EQ(croisements, 0);
          EXPECT_TRUE(cordes.empty());
        } else {
          EXPECT_EQ(croisements, 2);
          ASSERT_EQ(cordes.size(), 1u);
          EXPECT_EQ(cordes[0], c.corde[li]);
        }
      }
  }
}

TEST(Intercepts, CrossingsWithoutChordAtTheLineEnds) {
  const FiltreComptage f = Filtre("6");
  // The line starts inside a grain: its exit counts, no chord.
  std::vector<int32_t> debut(100, 0), fin(100, 0);
  for (int t = 0; t <= 50; ++t) debut[size_t(t)] = 1;
  // A grain still open at the last position: its entry counts, no chord.
  for (int t = 80; t < 100; ++t) fin[size_t(t)] = 1;
  for (auto* v : {&debut, &fin}) {
    std::vector<int> cordes;
    EXPECT_EQ(CroisementsLigne(*v, 10, 90, f, cordes), 1);
    EXPECT_TRUE(cordes.empty());
  }
}

// With objects a position scores only the window part of its reference
// object, so whether two touching grains of one phase (objects 5 and 7, from
// position 30 to 59) come apart depends on where the contact falls.
TEST(Intercepts, TouchingGrainsDependOnTheContactPosition) {
  const FiltreComptage f = Filtre("6");
  const struct {
    int dernierDuPremier;
    int croisements;
    std::vector<int> cordes;
  } cas[] = {
      {44, 2, {31}},      // scores 15, 12, 8, 12 across the contact: one chord
      {45, 4, {15, 15}},  // the score drops to 4 at 44: exit, then entry at 45
  };
  for (const auto& c : cas) {
    std::vector<int32_t> v(100, 0);
    for (int t = 30; t < 60; ++t) v[size_t(t)] = t <= c.dernierDuPremier ? 5 : 7;
    std::vector<int> cordes;
    EXPECT_EQ(CroisementsLigne(v, 10, 90, f, cordes), c.croisements);
    EXPECT_EQ(cordes, c.cordes);
  }
}

// The vector sets this processor runs, the largest first.
std::vector<JeuVecteurs> JeuxDuProcesseur() {
  std::vector<JeuVecteurs> jeux;
  VecteursDeBase(false);
  if (VecteursAVX512()) jeux.push_back(JeuVecteurs::avx512);
  if (VecteursAVX2()) jeux.push_back(JeuVecteurs::avx2);
  jeux.push_back(JeuVecteurs::base);
  return jeux;
}

// Dense profiles of short runs of three phases, each run its own object or,
// after a gap, the object of the last run of its phase: the crossings of every
// phase equal those of the window-by-window score against the reference
// object, with the objects as codes or as byte colours, with every set of
// vector loops.
TEST(Intercepts, DenseObjectProfilesScoreLikeEachWindow) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> longueur(1, 4), phase(0, 3), de(0, 9);
  const int first = 20, last = 260, n = 300;
  // The three filters offered, and two whose weights let objects farther
  // apart change a crossing.
  FiltreComptage plat, bords;
  plat.h = 5;
  plat.T = 5;
  std::fill_n(plat.w, 10, 1);
  bords.h = 4;
  bords.T = 3;
  bords.w[0] = bords.w[7] = 3;
  const std::pair<const char*, FiltreComptage> filtres[] = {
      {"6", Filtre("6")}, {"8", Filtre("8")}, {"10", Filtre("10")}, {"flat", plat}, {"edges", bords}};
  for (const auto& [texte, f] : filtres) {
    const int h = f.h, debut = first - h - 1, fin = last + h + 1;
    for (int essai = 0; essai < 40; ++essai) {
      std::vector<uint8_t> code(n, 0);
      std::vector<int32_t> objet(n, 0);
      int dernier[4] = {}, suivant = 1;
      for (int t = debut; t <= fin;) {
        const int k = phase(rng), l = longueur(rng);
        const int o = k == 0 ? 0 : dernier[k] != 0 && de(rng) < 3 ? dernier[k] : suivant++;
        if (k != 0) dernier[k] = o;
        for (int u = t; u < std::min(t + l, fin + 1); ++u) {
          code[size_t(u)] = uint8_t(k);
          objet[size_t(u)] = o;
        }
        t += l;
      }
      // The window-by-window score of phase k at p.
      auto etat = [&](int k, int p, double reference) {
        const int r = int(ArrondiPair(reference));
        const int32_t o = code[size_t(r)] == k ? objet[size_t(r)] : 0;
        int s = 0;
        for (int q = 0; q < 2 * h; ++q) {
          const int t = p - h + 1 + q;
          if (code[size_t(t)] == k && (o == 0 || objet[size_t(t)] == o)) s += f.w[q];
        }
        return s >= f.T;
      };
      for (const bool couleurs : {false, true})
        for (const JeuVecteurs jeu : JeuxDuProcesseur()) {
          SCOPED_TRACE(testing::Message() << "filter " << texte << " try " << essai << (couleurs ? " colours" : " codes")
                                          << " vector set " << int(jeu));
          LimiteVecteurs(jeu);
          ProfilLigne ligne;
          ligne.dimensionne(n, true, couleurs);
          for (int t = debut; t <= fin; ++t) {
            ligne.codes()[t] = code[size_t(t)];
            if (couleurs)
              ligne.couleurs()[t] = code[size_t(t)] == 0 ? 0 : uint8_t(code[size_t(t)] * 60 + objet[size_t(t)] % 50 + 1);
            else
              ligne.objets()[t] = objet[size_t(t)];
          }
          ligne.prepareObjets(debut, fin, 3, f);
          const NoyauComptage noyau(f);
          for (int k = 1; k <= 3; ++k) {
            std::vector<int> attendues, cordes;
            int croisements = 0, entree = -1;
            bool avant = etat(k, first, first - (h + 1) / 2.0);
            for (int p = first; p <= last; ++p) {
              const bool e = etat(k, p, p + h / 2.0);
              if (e == avant) continue;
              ++croisements;
              if (e)
                entree = p;
              else if (entree >= 0)
                attendues.push_back(p - entree);
              avant = e;
            }
            EXPECT_EQ(ligne.croisements(uint8_t(k), first, last, noyau, cordes), croisements) << "phase " << k;
            EXPECT_EQ(cordes, attendues) << "phase " << k;
          }
          VecteursDeBase(false);
        }
    }
  }
}

TEST(Intercepts, ChordClasses) {
  ResetAllState();
  // Regular classes round (chord - w/2) / w, halves to even, within 0..128.
  const int regulieres[][3] = {{6, 4, 1}, {2, 4, 0}, {10, 4, 2}, {14, 4, 3}, {12, 4, 2}, {1, 2, 0}, {5000, 4, 128}};
  for (auto c : regulieres) EXPECT_EQ(ClasseCorde(c[0], false, c[1]), c[2]) << c[0] << " / " << c[1];
  // Geometric bounds 3.3177·e^(0.187037·n) to 3 decimals, made when missing.
  PrepareClassesCSD();
  EXPECT_EQ(ClassesCSD(1, 0), 4);
  EXPECT_EQ(ClassesCSD(2, 0), 4.823);
  EXPECT_EQ(ClassesCSD(3, 0), 5.815);
  EXPECT_EQ(ClassesCSD(128, 0), CRoundN(3.3177 * std::exp(0.187037 * 128), 3));
  // 1e9 needs n >= ln(1e9 / 3.3177) / 0.187037 = 104.4.
  const int geometriques[][2] = {{1, 1}, {4, 1}, {5, 3}, {6, 4}, {1000000000, 105}};
  for (auto c : geometriques) EXPECT_EQ(ClasseCorde(c[0], true, 4), c[1]) << c[0];
  for (int n = 1; n <= 128; ++n) ClassesCSD(n, 0) = n;
  EXPECT_EQ(ClasseCorde(129, true, 4), 128);  // beyond the last bound
  // Bounds already made by the grain-size table are kept.
  ClassesCSD(1, 0) = 10;
  PrepareClassesCSD();
  EXPECT_EQ(ClassesCSD(1, 0), 10);
}

TEST_F(ComptageTest, AngularStepAsTyped) {
  const struct {
    const char* texte;
    std::vector<QString> reponses;
    int pas;
    const char* message;  // "" = none
    const char* boite;
  } cas[] = {
      {"7", {}, 6, "Le pas angulaire passe de 7 à 6", "6"},
      {"180", {}, 180, "", "180"},
      {"200", {}, 180, "Le pas angulaire passe de 200 à 180", "180"},
      {"9", {}, 9, "", "9"},
      {"0", {"9"}, 9, "", "9"},  // no step of 0 or below: asked again
      {"-5", {"", "abc", "10"}, 10, "", "10"},
      {"99999", {"7"}, 6, "Le pas angulaire passe de 7 à 6", "6"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    dialogs.shown.clear();
    vue.pasAngulaire = c.texte;
    for (const auto& r : c.reponses) dialogs.answerInput(r.isEmpty() ? std::nullopt : std::optional<QString>(r));
    EXPECT_EQ(LitPasAngulaire(), c.pas);
    EXPECT_EQ(PasAngle, c.pas);
    EXPECT_EQ(vue.pasAngulaire, c.boite);
    int questions = 0;
    for (const auto& s : dialogs.shown)
      if (s.kind == "input") {
        ++questions;
        EXPECT_EQ(s.text, "Pas de comptage :");
        EXPECT_EQ(s.title, "Intercepts");
      }
    EXPECT_EQ(questions, int(c.reponses.size()));
    if (*c.message) {
      ASSERT_NE(dialogs.lastMsg(), nullptr);
      EXPECT_EQ(dialogs.lastMsg()->text, c.message);
    } else {
      EXPECT_EQ(dialogs.lastMsg(), nullptr);
    }
  }
  SetAnglais(true);
  vue.pasAngulaire = "7";
  LitPasAngulaire();
  EXPECT_EQ(dialogs.lastMsg()->text, "The angulare step changes from 7 to 6");
  // The direction list of the grain-size window follows the step.
  PasAngle = 180;
  RemplitDirectionsCSD();
  EXPECT_EQ(vue.directions, (QStringList{"mean", "0"}));
  PasAngle = 45;
  EXPECT_EQ(EntreesDirectionsCSD(), (QStringList{"mean", "0", "45", "90", "135"}));
}

// Counts at the current frame with these settings, through the fast routine.
ResultatComptage Compte(int pas, int inter, int threads = 0, bool alt = false) {
  ParametresComptage par;
  par.pasAngle = pas;
  par.interligne = inter;
  par.alt = alt;
  if (alt) PrepareClassesCSD();
  par.pasCSD = PasCSD;
  par.filtre = FiltreCourant();
  par.threads = threads;
  return CompteIntercepts(PrepareCartePhases(), par);
}

// 25 separate discs of diameter 25 on a 5 x 5 grid.
void Disques(double decalageY = 0) {
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) InterceptTest::Disque(50 + 50 * i, 50 + 50 * j + decalageY, 12.5, kBlack, 1 + i + 5 * j);
}

// Lines one pixel apart cross a convex grain as often as its width across
// them (Cauchy-Crofton): 25 discs of diameter 25 give about 625 at every angle.
TEST_F(ComptageTest, DiscsGiveTheirWidthAtEveryAngle) {
  ImageBlanche(300, 300);
  Disques();
  Phases({kBlack});
  vue.filtre = "6";
  ASSERT_TRUE(CadreComptage());
  ComptagePixels();
  for (int inter : {1, 3}) {
    SCOPED_TRACE(inter);
    ASSERT_TRUE(Compte(1, inter).fait);
    EXPECT_EQ(Interligne, inter);
    for (int a = 0; a < 180; ++a) {
      EXPECT_NEAR(NInter(0, a), 625, 0.08 * 625) << a;
      EXPECT_GT(NbLignes(a), 0) << a;
    }
  }
  // A step of 180 counts 0 degrees only; the earlier tables are cleared.
  ASSERT_TRUE(Compte(180, 1).fait);
  EXPECT_NEAR(NInter(0, 0), 625, 0.08 * 625);
  for (int a = 1; a < 180; ++a) {
    EXPECT_EQ(NbLignes(a), 0) << a;
    EXPECT_EQ(NInter(0, a), 0) << a;
  }
}

// With a top margin every angle keeps its lines starting on the last row:
// the counts at 30 and 150 degrees mirror each other.
TEST_F(ComptageTest, TopMarginKeepsTheLowerLines) {
  ImageBlanche(300, 300);
  Disques(5);
  Phases({kBlack});
  vue.filtre = "10";
  vue.marges[MargeHaut] = "10";
  ASSERT_TRUE(CadreComptage());
  ASSERT_EQ(Cadres(1, 1), 10);
  ComptagePixels();
  ASSERT_TRUE(Compte(30, 1).fait);
  const double a30 = NInter(0, 30), a150 = NInter(0, 150);
  EXPECT_NEAR(a30, 625, 0.08 * 625);
  EXPECT_NEAR(a30, a150, 0.03 * a150);
  EXPECT_NEAR(NbLignes(30), NbLignes(150), 0.03 * NbLignes(150));
}

struct Config {
  const char* nom;
  int w, h;
  const char* filtre;
  int pas, inter;
  bool objets, alt, masque, bruit;
  QString marges[4];
};

// Random grains of several phases (touching and overlapping), with noise
// pixels that make runs of every length; the first nCouleurs of black, red,
// green and blue.
void ImageAleatoire(const Config& c, std::mt19937& rng, int nCouleurs = 3) {
  InterceptTest::ImageBlanche(c.w, c.h);
  const Pixel24 couleurs[4] = {kBlack, kRouge, kVert, kBleu};
  std::uniform_real_distribution<double> u(0, 1);
  int objet = 1;
  for (int g = 0; g < c.w * c.h / 150; ++g) {
    const double cx = u(rng) * c.w, cy = u(rng) * c.h, rx = 1 + u(rng) * 9, ry = 1 + u(rng) * 9;
    const Pixel24 col = couleurs[int(u(rng) * nCouleurs)];
    for (int y = std::max(0, int(cy - ry - 1)); y <= std::min(c.h - 1, int(cy + ry + 1)); ++y)
      for (int x = std::max(0, int(cx - rx - 1)); x <= std::min(c.w - 1, int(cx + rx + 1)); ++x)
        if ((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1) {
          Image(x, y) = col;
          Carte(x, y) = objet;
        }
    ++objet;
  }
  if (c.bruit)
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (u(rng) < 0.15) {
          Image(x, y) = couleurs[int(u(rng) * nCouleurs)];
          Carte(x, y) = objet++;
        }
}

// Bits of a double: 0 and -0 differ, and a NaN equals itself.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// The tables of the last count against the plain count, bit for bit.
void CompareTables(const ComptageReference& ref, const ResultatComptage& res) {
  ASSERT_TRUE(res.fait);
  EXPECT_EQ(res.lignesIgnorees, ref.ignorees);
  EXPECT_EQ(CSDLmax, ref.CSDLmax);
  int differences = 0;
  for (int i = 0; i <= 8; ++i)
    for (int a = 0; a < 180; ++a) {
      if (Bits(NInter(i, a)) != Bits(ref.NInter(i, a)) || Bits(EcartInter(i, a)) != Bits(ref.EcartInter(i, a))) {
        if (++differences < 5)
          ADD_FAILURE() << "row " << i << " angle " << a << ": " << NInter(i, a) << " / " << ref.NInter(i, a) << ", "
                        << EcartInter(i, a) << " / " << ref.EcartInter(i, a);
      }
      for (int j = 0; j <= 128; ++j)
        if (HistoInter(i, a, j) != ref.HistoInter(i, a, j) && ++differences < 5)
          ADD_FAILURE() << "histogram row " << i << " angle " << a << " class " << j;
    }
  for (int a = 0; a < 180; ++a) EXPECT_EQ(NbLignes(a), ref.NbLignes(a)) << a;
  EXPECT_EQ(differences, 0);
}

void CompareAvecReference(int pas, int inter, bool alt) {
  if (alt) PrepareClassesCSD();
  int poids[10] = {};
  for (int k = 0; k < 2 * DemiFiltre; ++k) poids[k] = PoidsFiltre(k);
  const ComptageReference ref = CompteReference(pas, inter, alt, PasCSD, poids, DemiFiltre, SeuilFiltre);
  CompareTables(ref, Compte(pas, inter, 0, alt));
}

// The fast count (whole lines scored at once, bands of lines in parallel)
// gives the tables of the plain step-by-step count exactly.
TEST_F(ComptageTest, SameTablesAsThePlainCount) {
  const Config cas[] = {
      {"two phases, filter 10", 120, 90, "10", 1, 1, false, false, false, false, {"0", "0", "0", "0"}},
      {"objects, mask, spacing 3, margins", 97, 83, "8", 5, 3, true, false, true, false, {"7", "10", "5", "3"}},
      {"noise, geometric classes, top margin", 64, 150, "6", 9, 2, false, true, false, true, {"0", "10", "0", "0"}},
      {"objects and noise, filter 6", 90, 70, "6", 3, 1, true, false, false, true, {"2", "3", "4", "5"}},
  };
  std::mt19937 rng(12345);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ResetAllState();
    ImageAleatoire(c, rng);
    if (c.masque)
      Phases({kBlack, kRouge, kVert}, true);
    else
      Phases({kBlack, kRouge, kVert});
    niobj = c.objets ? 500 : 0;
    vue.filtre = c.filtre;
    vue.pasCSD = "2";
    for (int m = 0; m < 4; ++m) vue.marges[m] = c.marges[m];
    ASSERT_TRUE(CadreComptage());
    ComptagePixels();
    CompareAvecReference(c.pas, c.inter, c.alt);
  }
}

// Objects over the random field. Blocs: blocks of 1 to 3 pixels, each its
// own object of a random phase, touching their neighbours on every side, so
// that many objects of one phase share the windows. Paires: each tile of the
// image makes one object with the tile opposite through the centre, so every
// box holds the centre and no 255 colours tell the objects apart. AuDela:
// the grains, the first 40 of them with codes far beyond the object count.
enum class Objets { aucun, grains, blocs, paires, auDela };

void Etiquette(Objets o, int w, int h, std::mt19937& rng) {
  const Pixel24 couleurs[4] = {kBlack, kRouge, kVert, kBleu};
  std::uniform_int_distribution<int> taille(1, 3), phase(0, 3);
  if (o == Objets::blocs) {
    int objet = 1;
    for (int y0 = 0; y0 < h;) {
      const int bh = taille(rng);
      for (int x0 = 0; x0 < w;) {
        const int bw = taille(rng);
        const Pixel24 col = couleurs[phase(rng)];
        for (int y = y0; y < std::min(h, y0 + bh); ++y)
          for (int x = x0; x < std::min(w, x0 + bw); ++x) {
            Image(x, y) = col;
            Carte(x, y) = objet;
          }
        ++objet;
        x0 += bw;
      }
      y0 += bh;
    }
  } else if (o == Objets::auDela) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Carte(x, y) >= 1 && Carte(x, y) <= 40) Carte(x, y) += 1 << 20;
  } else if (o == Objets::paires) {
    // Tiles of 4 x 4 pixels, w and h being multiples of 4: 600 objects.
    auto tuile = [&](int x, int y) { return y / 4 * (w / 4) + x / 4; };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Carte(x, y) = std::min(tuile(x, y), tuile(w - 1 - x, h - 1 - y)) + 1;
  }
}

// Random three-phase fields with a mask phase, at several steps, spacings,
// filters and margins, with and without objects: the pixel counts and every
// table of the count, made on one thread, on the whole worker pool and on
// three threads, with every set of vector loops, have the bits of the plain
// count. Objects are told apart by byte colours unless 255 do not suffice.
TEST_F(ComptageTest, EveryTableHasTheBitsOfThePlainCount) {
  const struct {
    int pas, inter;
    const char* filtre;
    Objets objets;
    bool alt, trame;
    QString marges[4];
  } cas[] = {
      {1, 5, "10", Objets::grains, false, false, {"0", "0", "0", "0"}},
      {5, 1, "6", Objets::aucun, false, true, {"3", "8", "0", "2"}},
      {7, 2, "8", Objets::grains, true, false, {"0", "12", "5", "0"}},
      {90, 1, "10", Objets::aucun, false, false, {"9", "0", "0", "7"}},
      {5, 2, "10", Objets::grains, false, true, {"0", "0", "0", "0"}},
      {90, 5, "6", Objets::grains, false, false, {"4", "4", "4", "4"}},
      {3, 1, "10", Objets::blocs, false, false, {"0", "0", "0", "0"}},
      {4, 1, "6", Objets::blocs, false, true, {"2", "5", "0", "3"}},
      {6, 1, "6", Objets::paires, false, false, {"0", "0", "0", "0"}},
      {5, 1, "8", Objets::auDela, false, false, {"0", "0", "0", "0"}},
  };
  std::mt19937 rng(2024);
  for (const auto& c : cas) {
    const bool objets = c.objets != Objets::aucun;
    SCOPED_TRACE(testing::Message() << "step " << c.pas << " spacing " << c.inter << " filter " << c.filtre
                                    << " objects " << int(c.objets));
    ResetAllState();
    const Config conf{"", 160, 120, c.filtre, c.pas, c.inter, objets, c.alt, true, true, {}};
    ImageAleatoire(conf, rng, 4);
    Etiquette(c.objets, conf.w, conf.h, rng);
    Phases({kBlack, kRouge, kVert, kBleu}, true);
    niobj = objets ? (c.objets == Objets::grains || c.objets == Objets::auDela ? 5000 : conf.w * conf.h) : 0;

    vue.filtre = c.filtre;
    vue.pasCSD = "2";
    vue.trame = c.trame;
    vue.masque = true;
    for (int m = 0; m < 4; ++m) vue.marges[m] = c.marges[m];
    ASSERT_TRUE(CadreComptage());
    ComptagePixels();
    const PixelsReference pixels = ComptePixelsReference(c.trame, DemiFiltre);
    for (int d = 0; d <= 8; ++d) EXPECT_EQ(Bits(NpixPhase(d)), Bits(pixels.NpixPhase[d])) << d;
    EXPECT_EQ(Bits(NpixCadre), Bits(pixels.NpixCadre));

    if (c.alt) PrepareClassesCSD();
    int poids[10] = {};
    for (int k = 0; k < 2 * DemiFiltre; ++k) poids[k] = PoidsFiltre(k);
    const ComptageReference ref = CompteReference(c.pas, c.inter, c.alt, PasCSD, poids, DemiFiltre, SeuilFiltre);
    EXPECT_GT(ref.CSDLmax, 0);
    for (int threads : {1, 0, 3}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      const ResultatComptage res = Compte(c.pas, c.inter, threads, c.alt);
      EXPECT_EQ(res.objetsEnCouleurs, objets && c.objets != Objets::paires);
      CompareTables(ref, res);
    }
    // The smaller vector sets, which other processors run.
    for (const JeuVecteurs jeu : JeuxDuProcesseur()) {
      if (jeu == JeuxDuProcesseur().front()) continue;
      SCOPED_TRACE(testing::Message() << "vector set " << int(jeu));
      LimiteVecteurs(jeu);
      CompareTables(ref, Compte(c.pas, c.inter, 1, c.alt));
      VecteursDeBase(false);
    }
  }
}

TEST_F(ComptageTest, ParallelCountEqualsSequentialCount) {
  std::mt19937 rng(777);
  const Config c{"", 160, 120, "10", 1, 2, true, false, false, true, {"3", "4", "5", "6"}};
  ImageAleatoire(c, rng);
  Phases({kBlack, kRouge, kVert});
  niobj = 500;
  vue.filtre = c.filtre;
  ASSERT_TRUE(CadreComptage());
  ComptagePixels();
  ASSERT_TRUE(Compte(1, 2, 1).fait);
  const auto n = NInter, e = EcartInter;
  const auto hi = HistoInter;
  const auto nl = NbLignes;
  const int cmax = CSDLmax;
  ASSERT_TRUE(Compte(1, 2, 8).fait);
  EXPECT_TRUE(NInter == n);
  EXPECT_TRUE(EcartInter == e);
  EXPECT_TRUE(HistoInter == hi);
  EXPECT_TRUE(NbLignes == nl);
  EXPECT_EQ(CSDLmax, cmax);
  EXPECT_GT(cmax, 0);
}

}  // namespace
