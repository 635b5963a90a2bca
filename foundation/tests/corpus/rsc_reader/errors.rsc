k : va\
lue # comment
name : "open quote
x : : y
table 4000000000 { a }
