// The picture set both sides agree on: every picture's name, size and depth. The art
// generator draws and embeds each one under this name; the game looks them up by it.
#pragma once

namespace contract {

// One picture as both sides agree on it: the lookup name, the width and height in pixels, and the
// bits per pixel.
struct PictureSpec {
    const char* name;
    int w, h;
    // Below, Kamikaze0, Kamikaze1 and STAFF_BACK use 1 bit, and HAIKEI, TENDON3, STAFF, Tukkomi_VS
    // and the Tamberlyn pictures use 8 bits; every other picture has 4.
    int bits;  // 1, 4 or 8
};

namespace pic {

// Made at start-up, in this order.
inline constexpr PictureSpec CHR_1{"CHR_1", 1280, 512, 4};
// Starting with CHR_1, whose 512 rows are the four 128-row bands contract/Cells.h reads, this
// group runs to Number, 29 pictures; the picture benchmark names the same ones in the same order.
inline constexpr PictureSpec CHR_2{"CHR_2", 576, 520, 4};
inline constexpr PictureSpec READY0{"READY0", 640, 209, 4};
inline constexpr PictureSpec READY1{"READY1", 260, 209, 4};
inline constexpr PictureSpec HyperCOMBOBACK{"HyperCOMBOBACK", 640, 480, 4};
inline constexpr PictureSpec Flash{"Flash", 2560, 480, 4};
// 854 = 2 * 427: the two 427x480 strike halves that kBoltStages in contract/Cells.h takes side by
// side.
inline constexpr PictureSpec Lightning{"Lightning", 854, 480, 4};
inline constexpr PictureSpec SICHISEI{"SICHISEI", 723, 180, 4};
inline constexpr PictureSpec Nowloading{"Nowloading", 181, 20, 4};
// At 8 bits a 288-pixel row takes 288 bytes, so HAIKEI's pixels take 288 * 320 = 92,160 bytes.
inline constexpr PictureSpec HAIKEI{"HAIKEI", 288, 320, 8};
inline constexpr PictureSpec Brabou{"Brabou", 640, 480, 4};
inline constexpr PictureSpec TENDON{"TENDON", 640, 480, 4};
inline constexpr PictureSpec TENDON2{"TENDON2", 768, 384, 4};
inline constexpr PictureSpec Config{"Config", 640, 480, 4};
inline constexpr PictureSpec StageCRS{"StageCRS", 220, 170, 4};
inline constexpr PictureSpec StageSelect{"StageSelect", 640, 480, 4};
// At 1 bit, 1175 pixels need 1175 / 8 = 146.875, so 147 bytes per row before any padding.
inline constexpr PictureSpec Kamikaze0{"Kamikaze0", 1175, 270, 1};
inline constexpr PictureSpec Kamikaze1{"Kamikaze1", 640, 480, 1};
inline constexpr PictureSpec ScrollBack{"ScrollBack", 704, 544, 4};
inline constexpr PictureSpec HELP{"HELP", 640, 480, 4};
inline constexpr PictureSpec TENDON3{"TENDON3", 640, 480, 8};
inline constexpr PictureSpec Tukkomi2{"Tukkomi2", 384, 64, 4};
inline constexpr PictureSpec STAFF_BACK{"STAFF_BACK", 640, 480, 1};
inline constexpr PictureSpec STAFF{"STAFF", 436, 1612, 8};
inline constexpr PictureSpec Coin{"Coin", 96, 32, 4};
inline constexpr PictureSpec VS_Coin{"VS_Coin", 456, 200, 4};
inline constexpr PictureSpec Tukkomi_VS{"Tukkomi_VS", 320, 192, 8};
inline constexpr PictureSpec NEW{"NEW", 640, 480, 4};
// Number ends the start-up group; the title pictures below are made again before every title
// screen.
inline constexpr PictureSpec Number{"Number", 500, 72, 4};
// Made before every title screen.
inline constexpr PictureSpec TitleBMP[8] = {
    {"TitleBMP0", 640, 480, 4}, {"TitleBMP1", 560, 291, 4}, {"TitleBMP2", 560, 291, 4},
    {"TitleBMP3", 560, 291, 4}, {"TitleBMP4", 560, 291, 4}, {"TitleBMP5", 560, 291, 4},
    {"TitleBMP6", 32, 32, 4},   {"TitleBMP7", 309, 200, 4},
};
// The opening's pictures.
inline constexpr PictureSpec Tamberlyn[5] = {
    {"Tamberlyn0", 613, 420, 8}, {"Tamberlyn1", 613, 420, 8}, {"Tamberlyn2", 613, 420, 8},
    {"Tamberlyn3", 613, 420, 8}, {"Tamberlyn4", 613, 420, 8},
};
// Belongs to none of the groups above; kAllPictures still lists it, last of 43: 29 start-up, 8
// title, 5 opening and this one.
inline constexpr PictureSpec Tukkomi{"Tukkomi", 64, 832, 4};

}  // namespace pic

// Every picture of the set, once.
inline constexpr const PictureSpec* kAllPictures[] = {
    &pic::CHR_1,          &pic::CHR_2,        &pic::READY0,       &pic::READY1,
    &pic::HyperCOMBOBACK, &pic::Flash,        &pic::Lightning,    &pic::SICHISEI,
    &pic::Nowloading,     &pic::HAIKEI,       &pic::Brabou,       &pic::TENDON,
    &pic::TENDON2,        &pic::Config,       &pic::StageCRS,     &pic::StageSelect,
    &pic::Kamikaze0,      &pic::Kamikaze1,    &pic::ScrollBack,   &pic::HELP,
    &pic::TENDON3,        &pic::Tukkomi2,     &pic::STAFF_BACK,   &pic::STAFF,
    &pic::Coin,           &pic::VS_Coin,      &pic::Tukkomi_VS,   &pic::NEW,
    &pic::Number,         &pic::TitleBMP[0],  &pic::TitleBMP[1],  &pic::TitleBMP[2],
    &pic::TitleBMP[3],    &pic::TitleBMP[4],  &pic::TitleBMP[5],  &pic::TitleBMP[6],
    &pic::TitleBMP[7],    &pic::Tamberlyn[0], &pic::Tamberlyn[1], &pic::Tamberlyn[2],
    &pic::Tamberlyn[3],   &pic::Tamberlyn[4], &pic::Tukkomi,
};

}  // namespace contract
