/*
 * Fills three global registries so that widgets can be handled by name: types, enumeration values
 * and callable methods. It is one flat function with no state of its own. The type calls come
 * first, then the enumeration tables, then the methods, each bound to a C++ type by its template
 * argument. A new widget that scenes should name needs its line in the matching block, and its
 * enumerations and methods need theirs too.
 */
#include "engine/widgets/Widgets.h"

#include "engine/events/EnumNames.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ContentSizeFitter.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/GridLayoutGroup.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutElement.h"
#include "engine/widgets/RawImage.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollItemCulling.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "engine/widgets/VerticalLayoutGroup.h"
#include "engine/widgets/WrapAroundList.h"

namespace engine {

void RegisterWidgetTypes() {
  // Concrete components only: the bases Component and Selectable get no entry here, though methods
  // of both are registered further down.
  TypeRegistry::RegisterComponent<RectTransform>();
  TypeRegistry::RegisterComponent<Canvas>();
  TypeRegistry::RegisterComponent<EventSystem>();
  TypeRegistry::RegisterComponent<Image>();
  TypeRegistry::RegisterComponent<RawImage>();
  TypeRegistry::RegisterComponent<Text>();
  TypeRegistry::RegisterComponent<RectMask2D>();
  TypeRegistry::RegisterComponent<Button>();
  TypeRegistry::RegisterComponent<Toggle>();
  TypeRegistry::RegisterComponent<ToggleGroup>();
  TypeRegistry::RegisterComponent<Dropdown>();
  TypeRegistry::RegisterComponent<InputField>();
  TypeRegistry::RegisterComponent<ScrollRect>();
  TypeRegistry::RegisterComponent<WrapAroundList>();
  TypeRegistry::RegisterComponent<ScrollItemCulling>();
  TypeRegistry::RegisterComponent<HorizontalLayoutGroup>();
  TypeRegistry::RegisterComponent<VerticalLayoutGroup>();
  TypeRegistry::RegisterComponent<GridLayoutGroup>();
  TypeRegistry::RegisterComponent<ContentSizeFitter>();
  TypeRegistry::RegisterComponent<LayoutElement>();
  // Sprite is a data object, not a component on a node, so it goes through RegisterObject.
  TypeRegistry::RegisterObject<Sprite>();

  // Counts row by row, three to a row: number = 3 * row + column, so MiddleRight is 3 * 1 + 2 = 5.
  // The numbers in these tables are typed in, not taken from the enumerators, so reordering an
  // enumeration means changing its table as well.
  EnumNames::Register<TextAnchor>({{"UpperLeft", 0},
                                   {"UpperCenter", 1},
                                   {"UpperRight", 2},
                                   {"MiddleLeft", 3},
                                   {"MiddleCenter", 4},
                                   {"MiddleRight", 5},
                                   {"LowerLeft", 6},
                                   {"LowerCenter", 7},
                                   {"LowerRight", 8}});
  // The numbers combine as bits: Bold 1 plus Italic 2 is BoldAndItalic 3.
  EnumNames::Register<Text::FontStyle>(
      {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
  // Each table belongs to one enumeration type, so "Overflow" can appear both here and in the
  // vertical table.
  EnumNames::Register<Text::HorizontalWrapMode>({{"Wrap", 0}, {"Overflow", 1}});
  EnumNames::Register<Text::VerticalWrapMode>({{"Truncate", 0}, {"Overflow", 1}});
  EnumNames::Register<Image::Type>({{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
  EnumNames::Register<Image::FillMethod>({{"Horizontal", 0}, {"Vertical", 1}});
  // Transition is declared in Selectable, so this one table covers the widgets derived from it,
  // such as Toggle.
  EnumNames::Register<Selectable::Transition>({{"None", 0}, {"ColorTint", 1}});
  EnumNames::Register<ScrollRect::MovementType>(
      {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
  EnumNames::Register<InputField::ContentType>({{"Standard", 0},
                                                {"Autocorrected", 1},
                                                {"IntegerNumber", 2},
                                                {"DecimalNumber", 3},
                                                {"Alphanumeric", 4},
                                                {"Name", 5},
                                                {"EmailAddress", 6},
                                                {"Password", 7},
                                                {"Pin", 8}});
  EnumNames::Register<InputField::LineType>(
      {{"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2}});
  EnumNames::Register<ContentSizeFitter::FitMode>(
      {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
  // The low bit picks right and the next bit picks lower, so LowerRight is 2 + 1 = 3.
  EnumNames::Register<GridLayoutGroup::Corner>(
      {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
  EnumNames::Register<GridLayoutGroup::StartAxis>({{"Horizontal", 0}, {"Vertical", 1}});
  EnumNames::Register<GridLayoutGroup::Constraint>(
      {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});

  // These three calls spell the class name out as a string; the calls after them pass just the
  // method name.
  MethodRegistry::Add<Component>("Component", "SetEnabled", &Component::SetEnabled);
  MethodRegistry::Add<Selectable>("Selectable", "SetInteractable", &Selectable::SetInteractable);
  MethodRegistry::Add<Selectable>("Selectable", "Select", &Selectable::Select);
  MethodRegistry::Add<Button>("Press", &Button::Press);
  // Both toggle setters run through Toggle::Set, so a named call obeys the group's rules like a
  // click does; they differ in whether onValueChanged fires.
  MethodRegistry::Add<Toggle>("SetIsOn", &Toggle::SetIsOn);
  MethodRegistry::Add<Toggle>("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
  // A member pointer carries no default arguments, so the sendCallback = true of the declaration
  // does not apply and a bool has to be supplied.
  MethodRegistry::Add<ToggleGroup>("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
  MethodRegistry::Add<Dropdown>("Show", &Dropdown::Show);
  MethodRegistry::Add<Dropdown>("Hide", &Dropdown::Hide);
  MethodRegistry::Add<Dropdown>("SetValue", &Dropdown::SetValue);
  MethodRegistry::Add<InputField>("SetText", &InputField::SetText);
  MethodRegistry::Add<InputField>("ActivateInputField", &InputField::ActivateInputField);
  MethodRegistry::Add<InputField>("DeactivateInputField", &InputField::DeactivateInputField);
  MethodRegistry::Add<ScrollRect>("SetHorizontalNormalizedPosition",
                                  &ScrollRect::SetHorizontalNormalizedPosition);
  // Position 1 is the top of the content and 0 the bottom.
  MethodRegistry::Add<ScrollRect>("SetVerticalNormalizedPosition",
                                  &ScrollRect::SetVerticalNormalizedPosition);
  MethodRegistry::Add<ScrollRect>("StopMovement", &ScrollRect::StopMovement);
  MethodRegistry::Add<Text>("SetText", &Text::SetText);
}

}  // namespace engine
