# bash completion for climate: the table commands import and export, their options, the values
# of the unit options, and file names where an argument takes a file.

# bash-completion loads each command's file on its own, so this one has its own helpers.
_climate_words() {
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur")
}

_climate_paths() {
    compopt -o filenames 2>/dev/null
    if declare -F _filedir >/dev/null; then
        _filedir "$@"
        return
    fi
    if [[ "${1:-}" == csv ]]; then
        # Tables only, and folders to go into.
        mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.[cC][sS][vV]' -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

_climate() {
    local cur prev
    COMPREPLY=()
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev=""
    ((COMP_CWORD > 0)) && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    # --temp-unit=f is split by bash at "=".
    if [[ "$cur" == "=" ]]; then
        cur=""
    elif [[ "$prev" == "=" ]] && ((COMP_CWORD > 1)); then
        prev="${COMP_WORDS[COMP_CWORD - 2]}"
    fi

    if ((COMP_CWORD == 1)); then
        if [[ "$cur" == -* ]]; then
            _climate_words "--help --version --chain"
        else
            _climate_words "import export"
        fi
        return
    fi

    case "${COMP_WORDS[1]}" in
    --chain)
        ((COMP_CWORD == 2)) && _climate_paths
        ;;
    import)
        case "$prev" in
        --water-unit) _climate_words "mm cm in"; return ;;
        --solar-unit) _climate_words "mj kj cal wm2 kwh"; return ;;
        --temp-unit) _climate_words "c f k"; return ;;
        --wind-unit) _climate_words "kmh ms knots mph"; return ;;
        esac
        if [[ "$cur" == -* ]]; then
            _climate_words "-h --help --replace --fao --water-unit --solar-unit --temp-unit
                --wind-unit -q --quiet"
        else
            _climate_paths csv
        fi
        ;;
    export)
        case "$prev" in
        -o | --output) _climate_paths; return ;;
        esac
        if [[ "$cur" == -* ]]; then
            _climate_words "-h --help -o --output"
        else
            _climate_paths
        fi
        ;;
    esac
}
complete -F _climate climate
