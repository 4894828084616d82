/*
 * Keeps a fixed table of material names and colours and copies it into the shared materials in one
 * pass. The names are the only link to the rest of the game: scene builders ask the resources for
 * a material by the same name, as the loading scene does with "LoadingBg". A name changed here but
 * not there leaves that object without its colour from this table.
 */
#include "content/Looks.h"

#include "platform/engine/objects/Resources.h"

#include <array>
#include <string_view>

namespace {

// One table row. The name is a view, not a copy, which works because the rows use string literals
// that last for the whole run.
struct Look {
  std::string_view material;
  // Channels run from 0 to 1. Alpha defaults to 1, so a row with three numbers is opaque; water,
  // with a fourth of 0.65, lets some of what lies behind it show through.
  float r, g, b, a = 1;
};

// The array's length is deduced from its rows, so adding one needs no count changed, but each must
// be written as a Look for the deduction to work. Should a name appear twice, the later row would
// win, since rows are applied in order.
constexpr std::array kLooks{
    // Skies: the normal one, the desert's and the snow's.
    Look{"skyBox1", 0.55f, 0.75f, 0.93f},
    Look{"skyDesert", 0.96f, 0.82f, 0.6f},
    Look{"skyIce", 0.8f, 0.87f, 0.94f},
    // Pickups.
    Look{"coin", 1.0f, 0.78f, 0.08f},
    Look{"Key", 0.25f, 0.85f, 0.95f},
    Look{"lifeKey", 0.95f, 0.25f, 0.4f},
    Look{"powerKey", 0.62f, 0.3f, 0.98f},
    Look{"Magnet", 0.88f, 0.1f, 0.12f},
    Look{"magnetIcon", 0.88f, 0.1f, 0.12f},
    Look{"Booster", 0.45f, 1.0f, 0.25f},
    // The track: the causeway down the middle of every theme, each theme's ground on either
    // side of it, and the fields beyond the track.
    Look{"causeway", 0.66f, 0.54f, 0.38f},
    Look{"grass", 0.42f, 0.7f, 0.3f},
    Look{"grassField", 0.33f, 0.58f, 0.25f},
    Look{"sand", 0.92f, 0.8f, 0.55f},
    Look{"sandField", 0.86f, 0.72f, 0.48f},
    Look{"riverbank", 0.5f, 0.6f, 0.32f},
    Look{"riverbankField", 0.4f, 0.52f, 0.28f},
    Look{"snow", 0.95f, 0.97f, 1.0f},
    Look{"snowField", 0.86f, 0.9f, 0.95f},
    Look{"gravel", 0.62f, 0.6f, 0.56f},
    Look{"gravelField", 0.52f, 0.5f, 0.47f},
    Look{"water", 0.2f, 0.5f, 0.85f, 0.65f},
    // Hazards.
    Look{"hay", 0.9f, 0.76f, 0.32f},
    Look{"fence", 0.58f, 0.38f, 0.2f},
    Look{"log", 0.45f, 0.3f, 0.16f},
    Look{"boulder", 0.52f, 0.5f, 0.47f},
    Look{"fish", 0.3f, 0.55f, 0.72f},
    Look{"crate", 0.66f, 0.47f, 0.24f},
    Look{"cactus", 0.22f, 0.55f, 0.25f},
    Look{"tumbleweed", 0.62f, 0.46f, 0.24f},
    Look{"skull", 0.93f, 0.91f, 0.83f},
    Look{"driftwood", 0.52f, 0.42f, 0.32f},
    Look{"mossRock", 0.36f, 0.46f, 0.3f},
    Look{"icicle", 0.75f, 0.9f, 1.0f, 0.9f},
    Look{"snowball", 0.96f, 0.98f, 1.0f},
    Look{"iceBlock", 0.6f, 0.85f, 0.96f, 0.85f},
    Look{"mineCart", 0.42f, 0.36f, 0.36f},
    Look{"oreHeap", 0.48f, 0.37f, 0.3f},
    // Scenery.
    Look{"oak", 0.2f, 0.46f, 0.17f},
    Look{"stone", 0.74f, 0.71f, 0.64f},
    Look{"sailcloth", 0.96f, 0.93f, 0.86f},
    Look{"barnRed", 0.68f, 0.16f, 0.12f},
    Look{"dune", 0.9f, 0.75f, 0.5f},
    Look{"sandstone", 0.86f, 0.7f, 0.44f},
    Look{"reed", 0.46f, 0.62f, 0.3f},
    Look{"willow", 0.3f, 0.52f, 0.25f},
    Look{"planks", 0.6f, 0.45f, 0.28f},
    Look{"pine", 0.12f, 0.36f, 0.2f},
    Look{"logCabin", 0.5f, 0.32f, 0.18f},
    Look{"cliff", 0.56f, 0.53f, 0.5f},
    Look{"rust", 0.62f, 0.3f, 0.14f},
    // The horses' coats and their riders.
    Look{"coatBrown", 0.5f, 0.3f, 0.15f},
    Look{"coatBlack", 0.14f, 0.12f, 0.12f},
    Look{"coatWhite", 0.93f, 0.91f, 0.87f},
    Look{"coatDapple", 0.62f, 0.6f, 0.57f},
    Look{"coatRoan", 0.62f, 0.36f, 0.3f},
    Look{"coatGolden", 0.88f, 0.66f, 0.3f},
    Look{"coatZebra", 0.86f, 0.86f, 0.86f},
    Look{"horn", 0.93f, 0.89f, 0.78f},
    Look{"riderRed", 0.88f, 0.16f, 0.16f},
    Look{"riderBlue", 0.16f, 0.36f, 0.88f},
    Look{"riderGreen", 0.2f, 0.72f, 0.3f},
    Look{"riderGold", 0.96f, 0.76f, 0.2f},
    Look{"riderPurple", 0.56f, 0.26f, 0.78f},
    Look{"riderSilver", 0.76f, 0.79f, 0.83f},
    Look{"riderBlack", 0.16f, 0.16f, 0.19f},
    // The loading screen.
    Look{"LoadingBg", 0.14f, 0.2f, 0.32f},
};

}  // namespace

// Running this again writes the same values, so a repeated call changes nothing unless a colour
// was altered in between.
void registerLooks(velmora::Resources& resources) {
  for (const Look& look : kLooks) {
    // This must stay a reference: a copy would take the colours and be dropped at the end of the
    // turn, leaving the shared material untouched.
    velmora::Material& m = *resources.material(look.material);
    m.color[0] = look.r;
    m.color[1] = look.g;
    m.color[2] = look.b;
    m.color[3] = look.a;
  }
}
