#include "ds_macro.h"

void TDsMacroItem::Assign(const TPersistent& source) {
    if (const auto* item = dynamic_cast<const TDsMacroItem*>(&source)) {
        *this = *item;
        return;
    }
    TPersistent::Assign(source);
}

TDsMacroItem* TDsMacro::Add() { return items_.emplace_back(std::make_unique<TDsMacroItem>()).get(); }
