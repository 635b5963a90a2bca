UserFontDefinition 2 { 1001 "font" 1002 }
