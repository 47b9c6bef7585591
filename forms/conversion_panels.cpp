#include "forms/conversion_panels.h"

#include <cstring>

#include "convert/tables.h"

namespace lht {

using tables::absorbedDose, tables::area, tables::doseEquivalent, tables::illuminance,
    tables::length, tables::linearDensity, tables::luminance, tables::magneticFieldStrength,
    tables::magneticInduction, tables::mass, tables::pressure, tables::temperature,
    tables::volume;

// clang-format off
const std::array<ConversionPanel, 13> kConversionPanels = {{
// page         frame                               caption              input                           source                            button                               output                          target                            button text  table
{Page::FrmE, {"Frame2",  240,  130, 6255, 735}, "光照度",            {"Text3",  120, 240,  975, 270}, {"Combo5",  1200, 240, 1095, 300}, {"Command2",  2400, 240, 1095, 255}, {"Text4",  3720, 240, 1215, 270}, {"Combo6",  5040, 240, 1095, 300}, "转换为", illuminance},
{Page::FrmE, {"Frame3",  240,  960, 6255, 855}, "光亮度",            {"Text5",  120, 360,  975, 270}, {"Combo7",  1200, 360, 1095, 300}, {"Command3",  2400, 360, 1095, 255}, {"Text6",  3600, 360, 1335, 270}, {"Combo8",  5040, 360, 1095, 300}, "转换为", luminance},
{Page::FrmE, {"Frame7",  240, 1920, 6255, 855}, "吸收剂量",          {"Text13", 120, 360, 1095, 270}, {"Combo15", 1320, 360,  855, 300}, {"Command7",  2280, 360, 1095, 255}, {"Text14", 3480, 360, 1215, 270}, {"Combo16", 4920, 360, 1215, 300}, "转换为", absorbedDose},
{Page::FrmE, {"Frame8",  240, 2880, 6255, 975}, "剂量当量",          {"Text15", 120, 360, 1095, 270}, {"Combo17", 1320, 360,  975, 300}, {"Command8",  2400, 360,  975, 255}, {"Text16", 3480, 360, 1215, 270}, {"Combo18", 4920, 360, 1215, 300}, "转换为", doseEquivalent},
{Page::Frmd, {"Frame6",  120,  120, 6495, 855}, "磁场强度",          {"Text11", 120, 360, 1095, 270}, {"Combo13", 1440, 360,  975, 300}, {"Command6",  2520, 360,  975, 255}, {"Text12", 3600, 360, 1335, 270}, {"Combo14", 5160, 360, 1215, 300}, "转换为", magneticFieldStrength},
{Page::Frmd, {"Frame1",  120, 1080, 6495, 855}, "压强",              {"Text1",  120, 360,  975, 270}, {"Combo1",  1320, 360, 1095, 300}, {"Command1",  2520, 360,  975, 255}, {"Text2",  3600, 360, 1335, 270}, {"Combo4",  5160, 360, 1215, 300}, "转换为", pressure},
{Page::Frmd, {"Frame4",  120, 2040, 6495, 855}, "线密度",            {"Text7",  120, 360,  975, 270}, {"Combo9",  1320, 360, 1095, 300}, {"Command4",  2520, 360,  855, 255}, {"Text8",  3480, 360, 1455, 270}, {"Combo10", 5160, 360, 1215, 300}, "转换为", linearDensity},
{Page::Frmd, {"Frame5",  120, 3000, 6495, 855}, "磁感应强度",        {"Text9",  120, 360,  975, 270}, {"Combo11", 1320, 360, 1095, 300}, {"Command5",  2520, 360,  855, 255}, {"Text10", 3480, 360, 1455, 270}, {"Combo12", 5160, 360, 1215, 300}, "转换为", magneticInduction},
{Page::frmc, {"Frame15", 120,  240, 6375, 735}, "长度单位",          {"Text80", 120, 240, 1215, 270}, {"Comcd1",  1440, 240, 1095, 300}, {"Command25", 2640, 240,  855, 255}, {"Text81", 3600, 240, 1335, 270}, {"Comcd2",  5040, 240, 1215, 300}, "转换",   length},
{Page::frmc, {"Frame17", 120, 1080, 6375, 735}, "面积单位",          {"Text85", 120, 240, 1215, 270}, {"Commj1",  1440, 240, 1095, 300}, {"Command27", 2640, 240,  855, 255}, {"Text84", 3600, 240, 1335, 270}, {"Commj2",  5040, 240, 1215, 300}, "转换",   area},
{Page::frmc, {"Frame16", 120, 2040, 6375, 735}, "质量单位",          {"Text82", 120, 240, 1215, 270}, {"Comzl1",  1440, 240, 1095, 300}, {"Command26", 2640, 240,  855, 255}, {"Text83", 3600, 240, 1335, 270}, {"Comzl2",  5040, 240, 1215, 300}, "转换",   mass},
{Page::frmc, {"Frame18", 120, 3000, 6375, 855}, "体积（容积）单位",  {"Text87", 120, 240, 1215, 270}, {"Comtj1",  1440, 240, 1095, 300}, {"Command28", 2640, 240,  855, 255}, {"Text86", 3600, 240, 1335, 270}, {"Comtj2",  5040, 240, 1215, 300}, "转换",   volume},
{Page::Frmb, {"Frame19", 120, 1920, 6375, 855}, "温度单位",          {"Text88", 120, 360,  975, 270}, {"Comwd1",  1320, 360,  975, 300}, {"Command29", 2400, 360, 1095, 255}, {"Text89", 3600, 360, 1335, 270}, {"Comwd2",  5040, 360, 1095, 300}, "转换为", temperature},
}};
// clang-format on

std::size_t panelIndex(const char* frameName) {
    for (std::size_t i = 0; i < kConversionPanels.size(); ++i)
        if (std::strcmp(kConversionPanels[i].frame.name, frameName) == 0) return i;
    return kConversionPanels.size();
}

}  // namespace lht
