#!/usr/bin/perl
# SPDX-License-Identifier: MIT
# Turns the public header's plain comments into documentation for Doxygen
# (make docs). Reads the header, writes stdout.
#  - The file comment documents the file, a comment block above a
#    declaration documents it, and a comment after a member or a constant
#    documents that member.
#  - Each banner (/* ==== Title ==== */) opens a group of its own, one page
#    of the reference per family, closed at the next banner.
#  - A function's contract gets a parameter table, its result and "see also"
#    links to the other functions that take the same record. Each parameter
#    gets the sentence about it: one it opens ("*val receives ..."), else the
#    first sentence after the opening one that names it, with the sentence
#    that gives its buffer's size when that is another; a parameter that only
#    the opening sentence names gets a row without text, so that no row
#    repeats what the contract says first. The result is the sentence that
#    says what is returned ("Returns ...", "1 when ...; 0 ...", "...; returns
#    the count"), or the opening one when the contract opens with the value
#    ("The number of ...").
#  - Characters that Doxygen reads as commands are escaped inside comments,
#    so the contracts read as they are written.
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use Sentences qw(split_sentences);

# Doxygen takes text in double quotes as it stands; only the rest is
# escaped. The header keeps every quoted text on one line.
sub escape {
    my @parts = split /("[^"\n]*")/, $_[0];
    for my $part (@parts) {
        $part =~ s/([\\%@#\$&<>])/\\$1/g unless $part =~ /^"/;
    }
    return join '', @parts;
}

my @lines = <>;

# --- the functions: prototypes, their parameters and their contracts --------
my %struct;          # record types declared in the header
for (@lines) {
    $struct{$1} = 1 if /^typedef struct (\w+)/;
    $struct{$1} = 1 if /^\}\s*(\w+);/;
}
# Small values passed around by many families make no "see also".
delete @struct{qw(QVPoint QVRect)};

my (%proto_at, %params, %records, %by_record, %void);
for (my $i = 0; $i < @lines; $i++) {
    next unless $lines[$i] =~ /^ORRERY_API\b/;
    my $text = $lines[$i];
    my $j = $i;
    while ($text !~ /;/ && $j + 1 < @lines) { $text .= $lines[++$j]; }
    next unless $text =~ /ORRERY_CALL\s+(\w+)\s*\((.*)\)\s*;/s;
    my ($name, $list) = ($1, $2);
    $proto_at{$i} = $name;
    $void{$name} = $text =~ /^ORRERY_API\s+void\s+ORRERY_CALL/;
    my @p;
    # Split on commas outside parentheses (function-pointer parameters).
    my ($depth, $cur) = (0, '');
    for my $ch (split //, $list) {
        $depth++ if $ch eq '(';
        $depth-- if $ch eq ')';
        if ($ch eq ',' && $depth == 0) { push @p, $cur; $cur = ''; } else { $cur .= $ch; }
    }
    push @p, $cur if $cur =~ /\S/;
    my (@names, %rec);
    for my $p (@p) {
        $p =~ s/\s+/ /g;
        $p =~ s/^ | $//g;
        next if $p eq 'void' || $p eq '...';
        my $pname = $p =~ /\(\s*\*\s*(?:ORRERY_CALL\s*)?(\w+)\s*\)/ ? $1 : $p =~ /(\w+)\s*(?:\[\d*\])?$/ ? $1 : next;
        push @names, $pname;
        # A record and its list (QV_INIDATA2, QV_INIDATA2_LIST) are one family.
        for my $w ($p =~ /\b(\w+)\b/g) { $rec{$w =~ s/_(?:LIST|s)$//r} = 1 if $struct{$w}; }
    }
    $params{$name} = \@names;
    $records{$name} = [sort keys %rec];
    push @{$by_record{$_}}, $name for keys %rec;
}

# The sentences of a contract (the comment's text without its markers).
sub sentences {
    my ($t) = @_;
    $t =~ s{^\s*/\*+}{};
    $t =~ s{\*/\s*$}{};
    $t =~ s/^\s*\*(?!\/) ?//mg;
    $t =~ s/\s+/ /g;
    $t =~ s/^ | $//g;
    return split_sentences($t);
}

# The Doxygen commands appended to the contract of name.
sub extras {
    my ($name, $comment) = @_;
    my @s = sentences($comment);
    my @out;
    for my $p (@{$params{$name}}) {
        my $names = qr/(?<![\w.>-])\Q$p\E(?![\w])/;
        next unless grep { /$names/ } @s; # a parameter the contract never names gets no row
        # The sentence about this parameter: one it opens, else the first
        # after the opening sentence that names it; the opening sentence
        # stands for the whole contract and is shown above the table.
        my ($about) = grep { /^\*?\Q$p\E(?![\w])/ } @s;
        ($about) = grep { /$names/ && !/^Returns?\b/ } @s[1 .. $#s] unless defined $about;
        # And the sentence that gives the size of its buffer ("str must hold
        # ... bytes", "StrOut needs ...", "str (3 bytes) receives").
        my ($size) = grep {
            /$names(?:\s+may be \S+ and)?\s*(?:must hold|needs|\((?:at least )?\d+ (?:bytes|units|ints|entries))/
        } @s;
        my $row = join ' ', grep { defined } $about, (defined $size && (!defined $about || $size ne $about) ? $size : undef);
        push @out, " * \@param $p" . ($row ne '' ? ' ' . escape($row) : '');
    }
    # The result: a sentence that says so ("Returns ...", "Results: ..."),
    my ($ret) = grep { /^(?:Returns?|Results?)\b/ } @s;
    # else a contract that opens with the value it gives ("The number of
    # ...", "Index of ...", "atoi of ...", "Hit test: the control ..."),
    ($ret) = grep { defined && /^(?:The|Decimal|Index|Value|Range|Length|atoi|atof|Hit test)\b/ } $s[0] unless defined $ret;
    # else one that begins with the values returned ("1 loaded; 0 when ...",
    # "-1 when ..."),
    ($ret) = grep { /^(?:-?\d+|NULL)\b.*(?:;| when | with | if | for | on |\.$)/ } @s unless defined $ret;
    # else the sentence that says what it returns further on ("...; returns
    # the count", "... and the result is 1"),
    ($ret) = grep { /\b(?:returns|returned|the result is|Results as)\b|\bresults?:/ } @s unless defined $ret;
    # else a sentence that gives a value and its case ("...; 1 with ..."),
    ($ret) = grep { /(?:^|[\s;(])(?:-?\d+|NULL)(?: (?:when|with|if|for|at|on)\b|;)/ } @s unless defined $ret;
    # else the contract is another function's (As QV_..., QV_... with ...):
    # its first sentence says which, and what differs.
    ($ret) = grep { defined && /^(?:As |QV\w+ (?:with|on|for)\b)/ } $s[0] unless defined $ret;
    push @out, " * \@return " . escape($ret =~ s/^Returns?:?\s*//r) if defined $ret && !$void{$name};
    my %see;
    for my $r (@{$records{$name}}) {
        $see{$_} = 1 for @{$by_record{$r}};
    }
    delete $see{$name};
    my @see = sort keys %see;
    splice @see, 16 if @see > 16;
    push @out, " * \@sa " . join(', ', map { "$_()" } @see) if @see;
    return @out;
}

# --- the output ---------------------------------------------------------------
my $group = 0;
my $inside = 0;
my @block;     # the comment being read, when it may precede a prototype
for (my $i = 0; $i < @lines; $i++) {
    my $line = $lines[$i];
    # A banner: /* ===, one or more title lines, === */.
    if (!$inside && $line =~ m{^/\*\s*=+\s*$} && $i + 2 < @lines && $lines[$i + 1] =~ /^\s*\*\s+\S/) {
        my @title;
        my $j = $i + 1;
        for (; $j < @lines && $lines[$j] !~ /=+\s*\*\//; $j++) {
            (my $t = $lines[$j]) =~ s/^\s*\*\s?//;
            chomp $t;
            push @title, $t;
        }
        my $head = shift @title;
        $group++;
        print "/** \@} */\n" if $group > 1;
        print "/** \@defgroup family$group " . escape($head) . "\n";
        print " * " . escape($_) . "\n" for @title;
        print " * \@{ */\n";
        $i = $j;
        next;
    }
    if ($inside) {
        push @block, $line;
        next unless $line =~ m{\*/};
        $inside = 0;
        # The comment ends here: a contract when a prototype follows at once.
        my $text = join '', @block;
        my $name = $proto_at{$i + 1};
        my @more = defined $name ? extras($name, $text) : ();
        my $out = escape($text);
        if (@more) {
            $out =~ s{\s*\*/\s*$}{\n};
            $out .= join("\n", @more) . " */\n";
        }
        print $out;
        @block = ();
        next;
    }
    if ($line =~ m{^(\s*)/\*(.*)$}s) {
        my ($indent, $rest) = ($1, $2);
        my $open = $rest =~ /^\s*=/ ? '/*' : $i == 0 ? '/** \\file' : '/**';
        if ($rest =~ m{\*/}) {
            my $name = $proto_at{$i + 1};
            my @more = defined $name ? extras($name, $line) : ();
            my $out = escape($rest);
            if (@more) {
                $out =~ s{\s*\*/\s*$}{\n};
                $out .= join("\n", @more) . " */\n";
            }
            print $indent, $open, $out;
        } else {
            print $indent, $open;
            @block = ($rest);
            $inside = 1;
        }
        next;
    }
    if ($line =~ m{^(.*\S)(\s*)/\*(.*)$}s) {
        my ($code, $gap, $rest) = ($1, $2, $3);
        print $code, $gap, '/**<', escape($rest);
        $inside = 1 unless $rest =~ m{\*/};
        @block = ();
        next;
    }
    print $line;
}
print "/** \@} */\n" if $group;
