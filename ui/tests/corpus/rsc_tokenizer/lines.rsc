font "MS Gothic" 12 # comment
color \
  white
name 'x
