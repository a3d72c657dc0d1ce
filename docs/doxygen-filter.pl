#!/usr/bin/perl
# Turns the public header's plain comments into documentation for Doxygen
# (make docs): the file comment documents the file, a comment block above a
# declaration documents it, and a comment after a member or a constant
# documents that member. Characters that Doxygen reads as commands are
# escaped inside comments, so the contracts read as they are written.
# Banners (/* ====) stay plain comments. Reads the header, writes stdout.
use strict;
use warnings;

# Doxygen takes text in double quotes as it stands; only the rest is
# escaped. The header keeps every quoted text on one line.
sub escape {
    my @parts = split /("[^"\n]*")/, $_[0];
    for my $part (@parts) {
        $part =~ s/([\\%@#\$&<>])/\\$1/g unless $part =~ /^"/;
    }
    return join '', @parts;
}

my $inside = 0;
while (my $line = <>) {
    if ($inside) {
        $inside = 0 if $line =~ m{\*/};
        print escape($line);
    } elsif ($line =~ m{^(\s*)/\*(.*)$}s) {
        my ($indent, $rest) = ($1, $2);
        $inside = 1 unless $rest =~ m{\*/};
        my $open = $rest =~ /^\s*=/ ? '/*' : $. == 1 ? '/** \\file' : '/**';
        print $indent, $open, escape($rest);
    } elsif ($line =~ m{^(.*\S)(\s*)/\*(.*)$}s) {
        my ($code, $gap, $rest) = ($1, $2, $3);
        $inside = 1 unless $rest =~ m{\*/};
        print $code, $gap, '/**<', escape($rest);
    } else {
        print $line;
    }
}
