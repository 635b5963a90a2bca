UserFontDefinition : word
