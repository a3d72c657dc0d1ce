# SPDX-License-Identifier: MIT
# bash completion for orrery, the command-line tool of the Orrery library.
# Installed as bash-completion/completions/orrery.

_orrery() {
    local cur prev words cword
    _init_completion || return

    local top="ini tag replace datetime pcid mac base560 unit duration wind weekday instance demo help --help --version"
    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$top" -- "$cur"))
        return
    fi
    local cmd=${words[1]} sub=""
    subcommands() {
        case $1 in
            ini) echo "get set unset list fmt" ;;
            tag) echo "get list" ;;
            datetime) echo "dump now" ;;
        esac
    }
    case $cmd in
        ini | tag | datetime)
            if [[ $cword -eq 2 ]]; then
                COMPREPLY=($(compgen -W "$(subcommands "$cmd")" -- "$cur"))
                return
            fi
            sub=${words[2]}
            ;;
        help)
            if [[ $cword -eq 2 ]]; then
                COMPREPLY=($(compgen -W "${top% help --help --version}" -- "$cur"))
            elif [[ $cword -eq 3 ]]; then
                COMPREPLY=($(compgen -W "$(subcommands "${words[2]}")" -- "$cur"))
            fi
            return
            ;;
    esac

    case $prev in
        --type)
            COMPREPLY=($(compgen -W "int double bool string" -- "$cur"))
            return
            ;;
        --style)
            COMPREPLY=($(compgen -W "0 1 2" -- "$cur"))
            return
            ;;
        -o)
            _filedir
            return
            ;;
        --format | --start | --end | --with | --section)
            return
            ;;
    esac

    local opts="--help"
    case "$cmd $sub" in
        "ini get") opts+=" --type --json" ;;
        "ini set") opts+=" --type --force" ;;
        "ini unset") opts+=" --force" ;;
        "ini list") opts+=" --json" ;;
        "ini fmt") opts+=" -o --force" ;;
        "tag get") opts+=" --section" ;;
        "tag list") opts+=" --json" ;;
        "replace "*) opts+=" --start --end --with --keep-start --keep-end --utf16 --force" ;;
        "datetime dump") opts+=" --long --json" ;;
        "datetime now") opts+=" --format --json" ;;
        "unit "*) opts+=" --brackets" ;;
        "duration "*) opts+=" --style" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$opts" -- "$cur"))
        return
    fi
    case "$cmd $sub" in
        "ini "* | "tag "* | "replace "* | "datetime dump") _filedir ;;
    esac
} &&
    complete -F _orrery orrery
