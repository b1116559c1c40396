/*
 * Holds the level layout as a constant table from beat number to banner type, heading and step
 * factor. The table is built by one helper on the first request and then handed out by reference,
 * so callers share a single read-only copy. Changing a row changes the level and needs no other
 * edit here.
 */
#include "Game/EffectBeats.h"

namespace game {

namespace {

using BT = EffectBeats::BannerType;
using Info = EffectBeats::EffectBeatInfo;

// Each row gives the beat, then type, angle and radius. Angles are absolute headings, not turns
// added to the last one: beat 14 sets 30 degrees and beat 16 sets 0, which points the path along
// +X again instead of leaving it at 30. Rows that repeat an angle, such as 74, 76, 78 and 79 at
// 90, therefore keep the path straight while still placing their banners. Negative angles point
// below +X, so -90 at beat 146 heads straight down.
std::map<int32_t, Info> MakeTable() {
    // Two rows, 70 and 71, carry the float nearest 1.1: the path's steps widen there.
    constexpr BT S = BT::BannerStatic;
    // S and D are the only types used, so no row takes an obstacle over from the scene.
    constexpr BT D = BT::Disconnect;
    // Beats run from 4 to 339 with holes between them, so a reader must expect a beat without a
    // row. Keys count from 1: the row for 4 describes path point 3. The map sorts by key, so the
    // order of rows here is only for reading, and a beat listed twice would still end up with one
    // entry. After the wider steps of 70 and 71, the row for 74 names 1.0 again.
    return {
        {4, Info(D, 0.0f, 1.0f)},      {6, Info(S, 0.0f, 1.0f)},     {8, Info(S, 0.0f, 1.0f)},
        {12, Info(D, 0.0f, 1.0f)},     {14, Info(S, 30.0f, 1.0f)},   {16, Info(S, 0.0f, 1.0f)},
        {18, Info(D, 0.0f, 1.0f)},     {20, Info(S, 0.0f, 1.0f)},    {22, Info(D, 0.0f, 1.0f)},
        {24, Info(S, 0.0f, 1.0f)},     {26, Info(S, 0.0f, 1.0f)},    {27, Info(S, 30.0f, 1.0f)},
        {28, Info(S, 0.0f, 1.0f)},     {29, Info(S, 30.0f, 1.0f)},   {30, Info(S, 0.0f, 1.0f)},
        {31, Info(S, 30.0f, 1.0f)},    {32, Info(S, 0.0f, 1.0f)},    {33, Info(S, 30.0f, 1.0f)},
        {34, Info(S, 0.0f, 1.0f)},     {38, Info(S, 30.0f, 1.0f)},   {42, Info(S, 30.0f, 1.0f)},
        {50, Info(S, 30.0f, 1.0f)},    {54, Info(S, 0.0f, 1.0f)},    {58, Info(S, 0.0f, 1.0f)},
        {62, Info(S, 0.0f, 1.0f)},     {66, Info(D, 30.0f, 1.0f)},   {68, Info(D, 30.0f, 1.0f)},
        {70, Info(S, 0.0f, 1.1f)},     {71, Info(S, 0.0f, 1.1f)},    {74, Info(D, 90.0f, 1.0f)},
        {76, Info(D, 90.0f, 1.0f)},    {78, Info(S, 90.0f, 1.0f)},   {79, Info(S, 90.0f, 1.0f)},
        {82, Info(D, 60.0f, 1.0f)},    {84, Info(D, 60.0f, 1.0f)},   {86, Info(S, 0.0f, 1.0f)},
        {87, Info(S, 0.0f, 1.0f)},     {90, Info(D, -60.0f, 1.0f)},  {92, Info(D, -60.0f, 1.0f)},
        {94, Info(S, 0.0f, 1.0f)},     {96, Info(S, 0.0f, 1.0f)},    {102, Info(D, 0.0f, 1.0f)},
        {104, Info(S, 20.0f, 1.0f)},   {105, Info(S, 40.0f, 1.0f)},  {106, Info(S, 50.0f, 1.0f)},
        {107, Info(S, 70.0f, 1.0f)},   {108, Info(S, 90.0f, 1.0f)},  {109, Info(S, 110.0f, 1.0f)},
        {110, Info(S, 90.0f, 1.0f)},   {112, Info(D, 60.0f, 1.0f)},  {114, Info(S, 20.0f, 1.0f)},
        {116, Info(D, 30.0f, 1.0f)},   {118, Info(S, 40.0f, 1.0f)},  {120, Info(D, 60.0f, 1.0f)},
        {122, Info(S, 80.0f, 1.0f)},   {124, Info(S, 120.0f, 1.0f)}, {125, Info(S, 140.0f, 1.0f)},
        {126, Info(S, 160.0f, 1.0f)},  {127, Info(S, 160.0f, 1.0f)}, {128, Info(D, 140.0f, 1.0f)},
        {130, Info(D, 120.0f, 1.0f)},  {132, Info(S, 120.0f, 1.0f)}, {133, Info(S, 100.0f, 1.0f)},
        {134, Info(D, 80.0f, 1.0f)},   {136, Info(S, 80.0f, 1.0f)},  {137, Info(S, 60.0f, 1.0f)},
        {140, Info(D, 40.0f, 1.0f)},   {143, Info(S, 20.0f, 1.0f)},  {144, Info(D, 0.0f, 1.0f)},
        {146, Info(S, -90.0f, 1.0f)},  {148, Info(S, -90.0f, 1.0f)}, {150, Info(S, -90.0f, 1.0f)},
        {154, Info(D, -60.0f, 1.0f)},  {156, Info(D, -60.0f, 1.0f)}, {157, Info(D, -60.0f, 1.0f)},
        {160, Info(D, -120.0f, 1.0f)}, {164, Info(S, -90.0f, 1.0f)}, {166, Info(D, -20.0f, 1.0f)},
        {168, Info(S, -20.0f, 1.0f)},  {170, Info(S, 0.0f, 1.0f)},   {171, Info(S, 10.0f, 1.0f)},
        {172, Info(S, 0.0f, 1.0f)},    {173, Info(S, 0.0f, 1.0f)},   {176, Info(D, 10.0f, 1.0f)},
        {178, Info(D, -10.0f, 1.0f)},  {180, Info(D, 10.0f, 1.0f)},  {182, Info(D, -10.0f, 1.0f)},
        {184, Info(S, 10.0f, 1.0f)},   {192, Info(S, 0.0f, 1.0f)},   {196, Info(S, 0.0f, 1.0f)},
        {200, Info(S, 0.0f, 1.0f)},    {204, Info(S, 0.0f, 1.0f)},   {212, Info(S, 0.0f, 1.0f)},
        {214, Info(S, 20.0f, 1.0f)},   {216, Info(S, 40.0f, 1.0f)},  {218, Info(S, 60.0f, 1.0f)},
        {220, Info(D, 80.0f, 1.0f)},   {222, Info(S, 80.0f, 1.0f)},  {226, Info(S, 0.0f, 1.0f)},
        {228, Info(S, 0.0f, 1.0f)},    {230, Info(D, 30.0f, 1.0f)},  {232, Info(S, 30.0f, 1.0f)},
        {233, Info(S, 30.0f, 1.0f)},   {234, Info(S, 30.0f, 1.0f)},  {235, Info(S, 30.0f, 1.0f)},
        {238, Info(D, 50.0f, 1.0f)},   {242, Info(D, 50.0f, 1.0f)},  {244, Info(S, 50.0f, 1.0f)},
        {246, Info(S, 50.0f, 1.0f)},   {252, Info(S, 50.0f, 1.0f)},  {256, Info(S, 50.0f, 1.0f)},
        {262, Info(S, 90.0f, 1.0f)},   {264, Info(S, 90.0f, 1.0f)},  {266, Info(S, 90.0f, 1.0f)},
        {270, Info(D, 0.0f, 1.0f)},    {274, Info(S, 30.0f, 1.0f)},  {278, Info(S, -30.0f, 1.0f)},
        {284, Info(S, 0.0f, 1.0f)},    {288, Info(S, 0.0f, 1.0f)},   {292, Info(D, 0.0f, 1.0f)},
        {294, Info(D, 30.0f, 1.0f)},   {300, Info(S, 30.0f, 1.0f)},  {304, Info(S, 30.0f, 1.0f)},
        {308, Info(S, 60.0f, 1.0f)},   {312, Info(D, 90.0f, 1.0f)},  {320, Info(D, 90.0f, 1.0f)},
        {322, Info(S, 90.0f, 1.0f)},   {323, Info(S, 90.0f, 1.0f)},  {324, Info(S, 90.0f, 1.0f)},
        {325, Info(S, 90.0f, 1.0f)},   {327, Info(D, 90.0f, 1.0f)},  {334, Info(S, 90.0f, 1.0f)},
        {336, Info(S, 90.0f, 1.0f)},   {339, Info(S, 90.0f, 1.0f)},
    };
}

}  // namespace

// The local static is initialised once, even if several threads make the first call, and the
// reference stays good until the program ends. EffectBeatInfo has no default constructor and the
// map is const, so look beats up with find or count rather than the index operator.
const std::map<int32_t, EffectBeats::EffectBeatInfo>& EffectBeats::EftBeats() {
    static const std::map<int32_t, EffectBeatInfo> table = MakeTable();
    return table;
}

}  // namespace game
